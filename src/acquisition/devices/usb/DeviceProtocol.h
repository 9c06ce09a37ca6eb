#pragma once

#include <cstdint>

// The numbers of the conversation with an instrument. docs/devices.md describes the commands.
namespace DeviceProtocol {

inline constexpr std::uint8_t kCommandOut = 0x01;
inline constexpr std::uint8_t kCommandIn = 0x81;
inline constexpr std::uint8_t kStreamIn = 0x82;
inline constexpr std::uint8_t kStreamOut = 0x06;

// A stream transfer is a whole number of these.
inline constexpr std::uint32_t kTransferBlockSize = 4096;

// The first byte of a command.
inline constexpr std::uint8_t kStart = 0x01;
inline constexpr std::uint8_t kStop = 0x02;
inline constexpr std::uint8_t kWriteEeprom = 0x06;
inline constexpr std::uint8_t kReadEeprom = 0x07;
inline constexpr std::uint8_t kLedTable = 0x7A;
inline constexpr std::uint8_t kLedSetup = 0x7B;
inline constexpr std::uint8_t kProbe = 0x7D;
inline constexpr std::uint8_t kBeginFpgaConfiguration = 0x7E;
inline constexpr std::uint8_t kFpgaConfigurationData = 0x7F;
inline constexpr std::uint8_t kWriteFpgaRegister = 0x80;
inline constexpr std::uint8_t kReadFpgaRegister = 0x81;
inline constexpr std::uint8_t kMemoryChecksum = 0x85;

constexpr std::uint8_t LowByte(unsigned value)
{
    return static_cast<std::uint8_t>(value);
}

constexpr std::uint8_t HighByte(unsigned value)
{
    return static_cast<std::uint8_t>(value >> 8);
}

} // namespace DeviceProtocol
