#include "acquisition/capture/CaptureSettings.h"

CaptureSettings::CaptureSettings(const FlatCaptureSettings& flat)
    : mDigitalSampleRateHz(flat.mDigitalSampleRateHz), mAnalogSampleRateHz(flat.mAnalogSampleRateHz),
      mNumSamples(flat.mNumSamples), mPreTriggerBufferSize(flat.mPreTriggerBufferSize), mChannels(flat.mChannels),
      mDeviceId(flat.mDeviceId, static_cast<DeviceType>(flat.mDeviceType)), mIsDemo(flat.mIsDemo)
{
}

FlatCaptureSettings CaptureSettings::ToFlatSettings() const
{
    return {.mDigitalSampleRateHz = mDigitalSampleRateHz,
            .mAnalogSampleRateHz = mAnalogSampleRateHz,
            .mNumSamples = mNumSamples,
            .mPreTriggerBufferSize = mPreTriggerBufferSize,
            .mChannels = mChannels,
            .mDeviceId = mDeviceId.mDeviceId,
            .mDeviceType = static_cast<std::int32_t>(mDeviceType),
            .mIsDemo = mIsDemo};
}

std::vector<Channel> CaptureSettings::GetDigitalChannels() const
{
    return Channel::FilterChannelType(mChannels, ChannelDataType::Digital);
}
