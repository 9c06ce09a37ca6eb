#pragma once

#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

enum class BitOrder : int { LeastSignificantFirst = 0, MostSignificantFirst = 1 };

// Texts and files, the same in every locale and safe on every thread.
namespace AnalyzerHelpers {

// The low `bitCount` bits (1 to 64) of a value: 0b01000001, 65, 0x41, 'A' or 'A' (0x41). In ASCII a control character
// is written as its escape ('\n', '\x1B'), and a value above 255 in hexadecimal.
std::string FormatValue(std::uint64_t value, unsigned bitCount, DisplayBase base);

// The weight, in a word of `bitCount` bits, of the bit that travels in place `position` (0 is the first).
constexpr std::uint64_t BitWeight(unsigned position, unsigned bitCount, BitOrder order)
{
    return std::uint64_t{1} << (order == BitOrder::LeastSignificantFirst ? position : bitCount - 1 - position);
}

// Seconds from the trigger to a sample, with nine decimals: -0.000125000.
std::string GetTimeString(std::uint64_t sample, std::uint64_t triggerSample, std::uint32_t sampleRateHz);

using FileHandle = std::shared_ptr<std::ofstream>;

// Opens the file at a UTF-8 path; null when that fails.
FileHandle StartFile(const std::string& path, bool append);

// False once a write has failed, and for a null handle.
bool AppendToFile(const FileHandle& file, std::string_view bytes);

// Closes the file. True only when it was opened and everything appended has been written.
bool EndFile(const FileHandle& file);

} // namespace AnalyzerHelpers
