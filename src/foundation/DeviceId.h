#pragma once

#include "foundation/serialization/Stored.h"

#include <cstdint>

enum class DeviceType : std::int32_t { Vorsk = 0, Vorsk16 = 1, Unprogrammed = 9, None = 10 };

// True for the two models that can capture.
constexpr bool IsCaptureDevice(DeviceType type)
{
    return type == DeviceType::Vorsk || type == DeviceType::Vorsk16;
}

class DeviceId {
public:
    constexpr DeviceId() = default;
    constexpr DeviceId(std::uint64_t deviceId, DeviceType deviceType) : mDeviceId(deviceId), mDeviceType(deviceType) {}

    constexpr bool operator==(const DeviceId& other) const = default;
    constexpr bool operator<(const DeviceId& other) const
    {
        return mDeviceType != other.mDeviceType ? mDeviceType < other.mDeviceType : mDeviceId < other.mDeviceId;
    }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mDeviceId);
        VORSK_STORE(archive, mDeviceType);
    }

    std::uint64_t mDeviceId = 0;
    DeviceType mDeviceType = DeviceType::None;
};
