#pragma once

#include "foundation/serialization/Stored.h"

#include <cstdint>
#include <vector>

// The set-up that the user last chose for one device type. DeviceSettings makes and applies it.
struct SavedDeviceSettings {
    bool operator==(const SavedDeviceSettings& other) const = default;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mDigitalSampleRateHz);
        VORSK_STORE(archive, mAnalogSampleRateHz);
        VORSK_STORE(archive, mUseChannelDigital);
        VORSK_STORE(archive, mUseChannelAnalog);
        VORSK_STORE(archive, mPerformanceOption);
        VORSK_STORE(archive, mSelectedVoltageOption);
    }

    // 0 when there is none.
    std::uint32_t mDigitalSampleRateHz = 0;
    std::uint32_t mAnalogSampleRateHz = 0;
    // One flag per channel, in index order.
    std::vector<bool> mUseChannelDigital;
    std::vector<bool> mUseChannelAnalog;
    std::uint32_t mPerformanceOption = 0;
    std::int32_t mSelectedVoltageOption = 0;
};
