#pragma once

#include <cstdint>

// The keyless scrambler of the USB command pipe. It must match the device firmware; it keeps nothing secret.
// Both work in place, start afresh at every call, and return the last byte produced.
namespace SimpleEncryption {

std::uint8_t ScrambleBytes(std::uint8_t* bytes, std::uint32_t length);
std::uint8_t UnscrambleBytes(std::uint8_t* bytes, std::uint32_t length);

} // namespace SimpleEncryption
