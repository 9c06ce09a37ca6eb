#pragma once

#include "foundation/DeviceId.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <vector>

// The settings of a capture as a loaded file hands them back: the device as a bare number and a type.
struct FlatCaptureSettings {
    std::uint32_t mDigitalSampleRateHz = 0;
    std::uint32_t mAnalogSampleRateHz = 0;
    std::uint64_t mNumSamples = 0;
    std::uint64_t mPreTriggerBufferSize = 0;
    std::vector<Channel> mChannels;
    std::uint64_t mDeviceId = 0;
    std::int32_t mDeviceType = 0;
    bool mIsDemo = false;
};

// What a capture takes. It starts a capture, and describes it afterwards.
struct CaptureSettings {
    CaptureSettings() = default;
    explicit CaptureSettings(const FlatCaptureSettings& flat);

    FlatCaptureSettings ToFlatSettings() const;
    std::vector<Channel> GetDigitalChannels() const;

    bool operator==(const CaptureSettings&) const = default;

    std::uint32_t mDigitalSampleRateHz = 0;
    std::uint32_t mAnalogSampleRateHz = 0;   // 0: none
    std::uint64_t mNumSamples = 0;           // to record after the trigger
    std::uint64_t mPreTriggerBufferSize = 0; // to keep before the trigger
    std::vector<Channel> mChannels;
    DeviceId mDeviceId;
    DeviceType mDeviceType = mDeviceId.mDeviceType;
    bool mIsDemo = false;
};
