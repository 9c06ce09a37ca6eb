#include "foundation/settings/DeviceSettings.h"

#include "foundation/VorskDebug.h"

#include <algorithm>
#include <functional>
#include <utility>

DeviceSettings::DeviceSettings(DeviceType type, const DeviceId& deviceId, bool isFake)
    : mDeviceType(type), mDeviceId(deviceId), mIsFake(isFake)
{
    VORSK_CHECK(IsCaptureDevice(type), "unknown device type");
}

std::string DeviceSettings::GetFormalNameForDevice(DeviceType type)
{
    VORSK_CHECK(IsCaptureDevice(type), "unknown device type");
    return type == DeviceType::Vorsk ? "Vorsk" : "Vorsk16";
}

void DeviceSettings::AddChannel(bool hasAnalog, EnableMode digitalMode, EnableMode analogMode)
{
    mChannels.emplace_back(hasAnalog, digitalMode, analogMode);
}

void DeviceSettings::AddVoltageOption(std::string option)
{
    mVoltageOptions.push_back(std::move(option));
}

void DeviceSettings::SetDigitalOnlyPerformanceSampleRates(std::vector<std::uint32_t> ratesHz)
{
    mDigitalOnlyRatesHz = std::move(ratesHz);
    std::ranges::sort(mDigitalOnlyRatesHz, std::greater());
}

ChannelConfiguration& DeviceSettings::Channel(std::uint32_t index)
{
    return const_cast<ChannelConfiguration&>(std::as_const(*this).Channel(index));
}

const ChannelConfiguration& DeviceSettings::Channel(std::uint32_t index) const
{
    VORSK_CHECK(index < mChannels.size(), "index out of range");
    return mChannels[index];
}

std::uint32_t DeviceSettings::GetEnabledDigitalChannelCount() const
{
    return static_cast<std::uint32_t>(std::ranges::count_if(mChannels, &ChannelConfiguration::IsDigitalEnabled));
}

void DeviceSettings::GetEnabledChannelIndexes(std::vector<std::uint32_t>& digital,
                                              std::vector<std::uint32_t>& analog) const
{
    digital.clear();
    analog.clear();
    for (std::uint32_t index = 0; index < mChannels.size(); ++index) {
        if (mChannels[index].IsDigitalEnabled())
            digital.push_back(index);
        if (mChannels[index].IsAnalogEnabled())
            analog.push_back(index);
    }
}

std::uint32_t DeviceSettings::GetInterfaceMaximumBitRate() const
{
    switch (mInterfaceType) {
    case InterfaceType::FullSpeed:
        return 6'000'000;
    case InterfaceType::HighSpeed:
        return 300'000'000;
    case InterfaceType::SuperSpeed:
        return 2'500'000'000;
    }
    VORSK_FATAL("");
}

std::uint32_t DeviceSettings::GetRequiredBitRate() const
{
    const std::uint32_t channelCount = GetEnabledDigitalChannelCount();
    return channelCount == 0 ? 0 : channelCount * mSampleRateOption.DigitalSampleRateHz();
}

std::vector<SampleRateOption> DeviceSettings::GetDigitalOnlyPerforamnceOptions() const
{
    const std::uint64_t channelCount = GetEnabledDigitalChannelCount();
    std::vector<SampleRateOption> options;
    for (const std::uint32_t rateHz : mDigitalOnlyRatesHz) {
        if (channelCount * rateHz <= GetInterfaceMaximumBitRate())
            options.emplace_back(rateHz);
    }
    return options;
}

void DeviceSettings::SetDigitalOnlyPerformanceOption(const SampleRateOption& option)
{
    VORSK_CHECK(std::ranges::count(GetDigitalOnlyPerforamnceOptions(), option), "attempted to set invalid sample rate");
    mSampleRateOption = option;
}

void DeviceSettings::SetSelectedVoltageOption(std::string option)
{
    mSelectedVoltageOption = std::move(option);
}

SavedDeviceSettings DeviceSettings::GetSavedDeviceSettings() const
{
    SavedDeviceSettings saved;
    saved.mDigitalSampleRateHz = mSampleRateOption.DigitalSampleRateHzOrZero();
    saved.mAnalogSampleRateHz = mSampleRateOption.AnalogSampleRateHzOrZero();
    for (const ChannelConfiguration& channel : mChannels) {
        saved.mUseChannelDigital.push_back(channel.IsDigitalEnabled());
        saved.mUseChannelAnalog.push_back(channel.IsAnalogEnabled());
    }
    saved.mPerformanceOption = mSampleRateOption.PerformanceOption();
    if (const auto selected = std::ranges::find(mVoltageOptions, mSelectedVoltageOption);
        selected != mVoltageOptions.end())
        saved.mSelectedVoltageOption = static_cast<std::int32_t>(selected - mVoltageOptions.begin());
    return saved;
}

bool DeviceSettings::LoadSavedDeviceSettings(const SavedDeviceSettings& saved)
{
    const bool channelsFit = ChannelsFit(saved);
    for (std::size_t index = 0; index < mChannels.size(); ++index) {
        ChannelConfiguration& channel = mChannels[index];
        if (channel.IsDigitalSelectable())
            channel.EnableDigital(!channelsFit || saved.mUseChannelDigital[index]);
        if (channel.IsAnalogSelectable())
            channel.EnableAnalog(!channelsFit || saved.mUseChannelAnalog[index]);
    }

    if (HasVoltageOptions()) {
        const std::int32_t index = saved.mSelectedVoltageOption;
        const bool exists = index >= 0 && index < std::ssize(mVoltageOptions);
        mSelectedVoltageOption = mVoltageOptions[exists ? static_cast<std::size_t>(index) : 0];
    }

    const std::vector<SampleRateOption> offered = GetDigitalOnlyPerforamnceOptions();
    const auto savedRate =
        std::ranges::find(offered, saved.mDigitalSampleRateHz, &SampleRateOption::DigitalSampleRateHz);
    if (savedRate == offered.end()) {
        mSampleRateOption = offered.empty() ? SampleRateOption() : offered.front();
        return false;
    }
    mSampleRateOption = *savedRate;
    return channelsFit;
}

bool DeviceSettings::ChannelsFit(const SavedDeviceSettings& saved) const
{
    if (saved.mUseChannelDigital.size() != mChannels.size() || saved.mUseChannelAnalog.size() != mChannels.size())
        return false;
    for (std::size_t index = 0; index < mChannels.size(); ++index) {
        const ChannelConfiguration& channel = mChannels[index];
        const bool analogIsFixed = !channel.HasAnalog() || !channel.IsAnalogSelectable();
        if (analogIsFixed && saved.mUseChannelAnalog[index] != channel.HasAnalog())
            return false;
        if (!channel.IsDigitalSelectable() && !saved.mUseChannelDigital[index])
            return false;
    }
    return std::find(saved.mUseChannelDigital.begin(), saved.mUseChannelDigital.end(), true) !=
           saved.mUseChannelDigital.end();
}
