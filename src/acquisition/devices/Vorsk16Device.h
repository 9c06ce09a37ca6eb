#pragma once

#include "acquisition/devices/VorskAnalyzerDevice.h"

#include <cstdint>
#include <memory>

class FpgaDeviceFeatures;

// The 16-channel model. Its enabled channels take turns in the stream, each with a word of 16 samples.
class Vorsk16Device : public VorskAnalyzerDevice {
public:
    // Configures the FPGA. Throws RecoverableException if the device fails during its set-up.
    Vorsk16Device(const std::shared_ptr<UsbDevice>& usbDevice, const Use5VoltsCallback& use5Volts);
    Vorsk16Device(const DeviceId& demonstrationId, const Use5VoltsCallback& use5Volts);
    ~Vorsk16Device() override;

    LedType GetLedType() const override { return LedType::SingleColor; }
    DeviceSettings CreateDeviceSettings() const override;
    void StartSampling(const DeviceSettings& settings) override;
    void Stop() override;

    // Chooses the input range: true is 3.6 V to 5.0 V. A real device reloads its FPGA, which blocks for a moment.
    // If that fails it is logged, and tried again by the next call or the next capture.
    void SetLv33(bool high);

    // Failures are only logged.
    void SetLed(std::uint8_t level);
    void FadeLed();

    // The bytes that hold about 33 ms of a stream.
    static std::uint32_t ComputeTransferSize(std::uint32_t bitsPerSecond);

private:
    void LoadBitstream();
    void SetupLed(bool fade, bool repeat, double repeatFrequencyHz);
    void ConfigureSampling(const DeviceSettings& settings);
    void StartAction();
    void StopAction();

    const std::unique_ptr<FpgaDeviceFeatures> mFpga;
    bool mHighVoltage;
    bool mBitstreamLoaded = false;
};
