#pragma once

#include "acquisition/devices/VorskAnalyzerDevice.h"

#include <cstdint>
#include <memory>

// The 8-channel model. It streams one byte per sample, bit i being channel i.
class VorskDevice : public VorskAnalyzerDevice {
public:
    // Throws RecoverableException if the device fails during its set-up.
    explicit VorskDevice(std::shared_ptr<UsbDevice> usbDevice);
    explicit VorskDevice(const DeviceId& demonstrationId);
    ~VorskDevice() override;

    LedType GetLedType() const override { return LedType::None; }
    DeviceSettings CreateDeviceSettings() const override;
    void StartSampling(const DeviceSettings& settings) override;

    // The bytes that hold about 20 ms of samples at one of the offered rates.
    static std::uint32_t ComputeTransferSize(std::uint32_t rateHz);

private:
    void ContractReadData(SampleBuffer& buffer) const override;

    // The device cannot sample below 200 kHz; for a slower rate, one sample in this many is kept.
    std::uint32_t mLowSpeedDivider = 1;

    // The edges of the demonstration data. They stay the same until another transfer size needs new ones.
    SampleBuffer mEdgePattern;
};
