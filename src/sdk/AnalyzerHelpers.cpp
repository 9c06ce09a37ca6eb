#include <vorsk/AnalyzerHelpers.h>

#include <algorithm>
#include <fstream>

namespace {

std::string Digits(std::uint64_t value, unsigned bitCount, unsigned bitsPerDigit)
{
    std::string digits((bitCount + bitsPerDigit - 1) / bitsPerDigit, '0');
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit, value >>= bitsPerDigit)
        *digit = "0123456789ABCDEF"[value & ((1u << bitsPerDigit) - 1)];
    return digits;
}

std::string Character(std::uint64_t byte)
{
    switch (byte) {
    case '\0':
        return "'\\0'";
    case '\t':
        return "'\\t'";
    case '\n':
        return "'\\n'";
    case '\r':
        return "'\\r'";
    }
    if (byte < ' ' || byte > '~')
        return "'\\x" + Digits(byte, 8, 4) + '\'';
    return {'\'', static_cast<char>(byte), '\''};
}

} // namespace

std::string AnalyzerHelpers::FormatValue(std::uint64_t value, unsigned bitCount, DisplayBase base)
{
    bitCount = std::clamp(bitCount, 1u, 64u);
    value &= UINT64_MAX >> (64 - bitCount);

    const auto hexadecimal = [&] { return "0x" + Digits(value, bitCount, 4); };
    if (base == DisplayBase::Binary)
        return "0b" + Digits(value, bitCount, 1);
    if (base == DisplayBase::Decimal)
        return std::to_string(value);
    if (base == DisplayBase::Ascii && value <= UINT8_MAX)
        return Character(value);
    if (base == DisplayBase::AsciiHex && value <= UINT8_MAX)
        return Character(value) + " (" + hexadecimal() + ')';
    return hexadecimal();
}

std::string AnalyzerHelpers::GetTimeString(std::uint64_t sample, std::uint64_t triggerSample,
                                           std::uint32_t sampleRateHz)
{
    // Whole numbers throughout: a double would lose the last digits of a capture that ran for days.
    constexpr std::uint64_t kNanosecondsPerSecond = 1'000'000'000;
    const std::uint64_t rate = std::max(sampleRateHz, 1u);
    const bool isBefore = sample < triggerSample;
    const std::uint64_t distance = isBefore ? triggerSample - sample : sample - triggerSample;
    const std::uint64_t nanoseconds = (distance % rate * kNanosecondsPerSecond + rate / 2) / rate;

    // The leading 1 that pads the decimals makes way for the point.
    std::string decimals = std::to_string(kNanosecondsPerSecond + nanoseconds % kNanosecondsPerSecond);
    decimals.front() = '.';
    return (isBefore ? "-" : "") + std::to_string(distance / rate + nanoseconds / kNanosecondsPerSecond) + decimals;
}

AnalyzerHelpers::FileHandle AnalyzerHelpers::StartFile(const std::string& path, bool append)
{
    auto file = std::make_shared<std::ofstream>(path, std::ios::binary | (append ? std::ios::app : std::ios::trunc));
    return file->is_open() ? file : nullptr;
}

bool AnalyzerHelpers::AppendToFile(const FileHandle& file, std::string_view bytes)
{
    return file && file->write(bytes.data(), static_cast<std::streamsize>(bytes.size())).good();
}

bool AnalyzerHelpers::EndFile(const FileHandle& file)
{
    if (!file)
        return false;
    file->close();
    return file->good();
}
