#include "acquisition/devices/firmware/HexFileHelper.h"

#include "foundation/VorskDebug.h"

#include <array>
#include <charconv>
#include <utility>

namespace {

// Count, two address bytes and the type come before the data, the checksum after it.
constexpr std::size_t kHeaderLength = 4;
constexpr std::uint8_t kDataRecord = 0;
constexpr std::uint8_t kEndOfFileRecord = 1;

constexpr std::array<std::uint8_t, 256> kCrcTable = [] {
    constexpr unsigned kPolynomial = 0x1D;
    std::array<std::uint8_t, 256> table{};
    for (unsigned byte = 0; byte < table.size(); ++byte) {
        unsigned crc = byte;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80) != 0 ? (crc << 1) ^ kPolynomial : crc << 1;
        table[byte] = static_cast<std::uint8_t>(crc);
    }
    return table;
}();

} // namespace

std::optional<HexRecord> HexFileHelper::GetDataFromHexFileString(std::string_view line)
{
    VORSK_CHECK(line.starts_with(':'), "Invalid hex file");
    const std::vector<std::uint8_t> bytes = ConvertHexStringToByteArray(line.substr(1));
    VORSK_CHECK(bytes.size() >= kHeaderLength, "Invalid hex file");

    const std::uint8_t count = bytes[0];
    const std::uint8_t type = bytes[3];
    if (type == kEndOfFileRecord)
        return std::nullopt;
    VORSK_CHECK(type == kDataRecord && bytes.size() == kHeaderLength + count + 1, "Invalid hex file");
    return HexRecord{static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]),
                     {bytes.begin() + kHeaderLength, bytes.end() - 1}};
}

std::vector<HexRecord> HexFileHelper::GetDataRecords(HexFileLines lines)
{
    std::vector<HexRecord> records;
    for (const char* line : lines) {
        std::optional<HexRecord> record = GetDataFromHexFileString(line);
        if (!record)
            break;
        records.push_back(std::move(*record));
    }
    return records;
}

std::vector<std::uint8_t> HexFileHelper::ConvertHexStringToByteArray(std::string_view text)
{
    VORSK_CHECK(text.size() % 2 == 0, "hex file line has incorrect number of characters");
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char* digits = text.data() + 2 * i;
        VORSK_CHECK(std::from_chars(digits, digits + 2, bytes[i], 16).ptr == digits + 2, "Invalid hex file");
    }
    return bytes;
}

std::uint8_t HexFileHelper::ComputeCrc8(std::span<const std::uint8_t> bytes)
{
    std::uint8_t crc = 0;
    for (const std::uint8_t byte : bytes)
        crc = kCrcTable[crc ^ byte];
    return crc;
}
