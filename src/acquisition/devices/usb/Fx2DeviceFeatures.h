#pragma once

#include <cstdint>
#include <memory>
#include <span>

class UsbDevice;

// The EEPROM beside an instrument's microcontroller, and the identity kept in it. Failures are
// RecoverableException.
class Fx2DeviceFeatures {
public:
    explicit Fx2DeviceFeatures(std::shared_ptr<UsbDevice> device);

    // At most 64 bytes.
    void ReadEeprom(std::uint8_t address, std::span<std::uint8_t> bytes);

    // At most 59 bytes.
    void WriteEeprom(std::uint8_t address, std::span<const std::uint8_t> bytes);

    // A device without a valid id is given one when `generate` is set, and fails otherwise.
    std::uint64_t GetIdFromDevice(bool generate);
    void SetIdToDevice(std::uint64_t id);
    static std::uint64_t GenerateDeviceId();

private:
    std::uint64_t ReadStoredId();

    std::shared_ptr<UsbDevice> mDevice;
};
