#pragma once

#include <cstdint>
#include <memory>
#include <span>

class UsbDevice;

// The FPGA of the 16-channel model. Failures are RecoverableException.
class FpgaDeviceFeatures {
public:
    explicit FpgaDeviceFeatures(std::shared_ptr<UsbDevice> device);

    void DownloadBitstream(std::span<const std::uint8_t> bitstream);
    std::uint8_t ReadRegister(std::uint8_t address);
    void WriteRegister(std::uint8_t address, std::uint8_t value);

private:
    void BeginConfiguration();
    void WriteConfigurationData(std::span<const std::uint8_t> section);

    std::shared_ptr<UsbDevice> mDevice;
};
