#pragma once

#include "foundation/DeviceId.h"
#include "foundation/settings/ChannelConfiguration.h"
#include "foundation/settings/SampleRateOption.h"
#include "foundation/settings/SavedDeviceSettings.h"

#include <cstdint>
#include <string>
#include <vector>

// The speed of the USB link.
enum class InterfaceType : std::uint32_t { FullSpeed = 0, HighSpeed = 1, SuperSpeed = 2 };

enum class PerformanceInterfaceType : std::uint32_t { DigitalOnly = 0 };

// The capture set-up of one connected device: its channels, the rates that its link can carry, and what is chosen.
class DeviceSettings {
public:
    // The type must be one that can capture.
    DeviceSettings(DeviceType type, const DeviceId& deviceId, bool isFake);

    static std::string GetFormalNameForDevice(DeviceType type);

    // For the device model that builds the record.
    void AddChannel(bool hasAnalog, EnableMode digitalMode, EnableMode analogMode);
    void AddVoltageOption(std::string option);
    void SetInterfaceType(InterfaceType type) { mInterfaceType = type; }
    void SetDigitalOnlyPerformanceSampleRates(std::vector<std::uint32_t> ratesHz);

    DeviceType GetDeviceType() const { return mDeviceType; }
    DeviceId GetDeviceId() const { return mDeviceId; }
    std::string GetFormalName() const { return GetFormalNameForDevice(mDeviceType); }
    bool IsFake() const { return mIsFake; }

    std::uint32_t GetChannelCount() const { return static_cast<std::uint32_t>(mChannels.size()); }
    // An index beyond the count is fatal. Switching channels leaves the chosen rate alone, even if no longer offered.
    ChannelConfiguration& Channel(std::uint32_t index);
    const ChannelConfiguration& Channel(std::uint32_t index) const;
    std::uint32_t GetEnabledDigitalChannelCount() const;
    void GetEnabledChannelIndexes(std::vector<std::uint32_t>& digital, std::vector<std::uint32_t>& analog) const;

    InterfaceType GetInterfaceType() const { return mInterfaceType; }
    PerformanceInterfaceType GetPerformanceInterfaceType() const { return PerformanceInterfaceType::DigitalOnly; }
    // Both in bit/s. The required rate needs a chosen sample rate unless every channel is off.
    std::uint32_t GetInterfaceMaximumBitRate() const;
    std::uint32_t GetRequiredBitRate() const;

    // The rates that the link can carry with the channels now on, fastest first. There may be none.
    std::vector<SampleRateOption> GetDigitalOnlyPerforamnceOptions() const;
    // Fatal unless the option is offered at this moment.
    void SetDigitalOnlyPerformanceOption(const SampleRateOption& option);
    // Not set until a rate is chosen, nor after loading when none is offered.
    SampleRateOption GetSampleRateOption() const { return mSampleRateOption; }

    bool HasVoltageOptions() const { return !mVoltageOptions.empty(); }
    std::vector<std::string> GetVoltageOptions() const { return mVoltageOptions; }
    std::string GetSelectedVoltageOption() const { return mSelectedVoltageOption; }
    void SetSelectedVoltageOption(std::string option);

    SavedDeviceSettings GetSavedDeviceSettings() const;
    // Takes any record. Channels that do not fit the device, or are all off, are all switched on; a rate that is not
    // offered gives way to the fastest. True when the channels and the rate applied as saved.
    bool LoadSavedDeviceSettings(const SavedDeviceSettings& saved);

private:
    bool ChannelsFit(const SavedDeviceSettings& saved) const;

    DeviceType mDeviceType;
    DeviceId mDeviceId;
    bool mIsFake;
    std::vector<ChannelConfiguration> mChannels;
    InterfaceType mInterfaceType = InterfaceType::FullSpeed;
    SampleRateOption mSampleRateOption;
    std::string mSelectedVoltageOption;
    std::vector<std::uint32_t> mDigitalOnlyRatesHz;
    std::vector<std::string> mVoltageOptions;
};
