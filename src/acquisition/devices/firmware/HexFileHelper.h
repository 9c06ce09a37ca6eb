#pragma once

#include "acquisition/devices/firmware/FirmwareImages.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

struct HexRecord {
    std::uint16_t mAddress = 0;
    std::vector<std::uint8_t> mData;
};

// Reads the Intel-HEX images that are built into the program. A bad line means a broken build, and is fatal.
namespace HexFileHelper {

// The data of one line, or nothing for the end-of-file record. The line's checksum is not looked at.
std::optional<HexRecord> GetDataFromHexFileString(std::string_view line);

// An image's records up to the end-of-file record, in the order of their lines.
std::vector<HexRecord> GetDataRecords(HexFileLines lines);

std::vector<std::uint8_t> ConvertHexStringToByteArray(std::string_view text);

// CRC-8/GSM-A, which the unprogrammed device computes over its memory.
std::uint8_t ComputeCrc8(std::span<const std::uint8_t> bytes);

} // namespace HexFileHelper
