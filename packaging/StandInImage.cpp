// Writes a stand-in for a firmware image or an FPGA bitstream: random bytes in the form and size of the real one.
// It exercises the download and does nothing on real hardware.

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FirmwareForm {
    unsigned mRecords;
    unsigned mDataBytes;
    unsigned mLastAddress;
};

constexpr unsigned kBitstreamLength = 149'516;

// Addresses that an image leaves unused follow this many records.
constexpr unsigned kRecordsBeforeGap = 13;

std::string HexLine(std::vector<std::uint8_t> bytes)
{
    bytes.push_back(static_cast<std::uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0)));
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string line = ":";
    for (const std::uint8_t byte : bytes)
        line += {kDigits[byte >> 4], kDigits[byte & 15]};
    return line + "\n";
}

std::string Firmware(FirmwareForm form, std::mt19937& random)
{
    const unsigned gap = form.mLastAddress + 1 - form.mDataBytes;
    std::vector<std::string> lines;
    for (unsigned record = 0; record < form.mRecords; ++record) {
        const unsigned bytesBefore = record * form.mDataBytes / form.mRecords;
        const unsigned count = (record + 1) * form.mDataBytes / form.mRecords - bytesBefore;
        const unsigned address = bytesBefore + (record < kRecordsBeforeGap ? 0 : gap);
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(address >> 8),
                                           static_cast<std::uint8_t>(address), 0};
        for (unsigned i = 0; i < count; ++i)
            bytes.push_back(static_cast<std::uint8_t>(random()));
        lines.push_back(HexLine(bytes));
    }
    // A linker does not write its records in address order either.
    std::ranges::shuffle(lines, random);
    lines.push_back(HexLine({0, 0, 0, 1}));
    return std::accumulate(lines.begin(), lines.end(), std::string());
}

std::string Bitstream(std::mt19937& random)
{
    std::string bytes(kBitstreamLength, '\0');
    std::ranges::generate(bytes, [&random] { return static_cast<char>(random()); });
    return bytes;
}

std::string Image(std::string_view name)
{
    std::seed_seq seed(name.begin(), name.end());
    std::mt19937 random(seed);
    if (name == "FIRMWARE_UNPROGRAMMED")
        return Firmware({292, 3551, 0x0E4F}, random);
    if (name == "FIRMWARE_8")
        return Firmware({438, 5565, 0x15BC}, random);
    if (name == "FIRMWARE_16")
        return Firmware({427, 5214, 0x145D}, random);
    return Bitstream(random);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "Usage: stand_in_image IMAGE_NAME OUTPUT_FILE\n";
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary);
    file << Image(argv[1]) << std::flush;
    return file ? 0 : 1;
}
