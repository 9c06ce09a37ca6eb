#pragma once

#include <array>
#include <cstdint>

// The values that this program and the device firmware must agree on. Firmware that uses others needs them
// changed here, and nowhere else.
namespace FirmwareConstants {

// The liveness probe carries the first and is answered with the second.
inline constexpr std::uint8_t kProbeByte = 0x56;
inline constexpr std::uint8_t kProbeAnswer = 0x6B;

// These follow an EEPROM command byte, so that a garbled command is not taken for one.
inline constexpr std::array<std::uint8_t, 2> kEepromReadGuard = {0x5E, 0x17};
inline constexpr std::array<std::uint8_t, 2> kEepromWriteGuard = {0xC9, 0x2D};

// SimpleEncryption starts from the first two and mixes in the others.
namespace Scrambler {
inline constexpr std::uint8_t kFirstScrambled = 0x6E;
inline constexpr std::uint8_t kFirstPlain = 0xC1;
inline constexpr std::uint8_t kInnerMask = 0xA7;
inline constexpr std::uint8_t kOffset = 0x1D;
inline constexpr std::uint8_t kOuterMask = 0x72;
} // namespace Scrambler

} // namespace FirmwareConstants
