#pragma once

#include "foundation/serialization/Stored.h"

#include <vorsk/Channel.h>

#include <cstdint>

// Channel is stored as it is. Being one type keeps every channel list a single class in the files, as the formats
// require; the stored form lives here because plug-ins must not depend on it.
using SerializableChannel = Channel;

template <>
struct boost::serialization::version<Channel> {
    static constexpr int value = 11;
};

template <class Archive>
void serialize(Archive& archive, Channel& channel, unsigned version)
{
    if (version >= 5) {
        Store(archive, "mDeviceId", channel.mDeviceId);
    } else {
        std::uint32_t upper = 0;
        std::uint32_t lower = 0;
        Store(archive, "upper_device_id", upper);
        Store(archive, "lower_device_id", lower);
        channel.mDeviceId = std::uint64_t{upper} << 32 | lower;
    }
    Store(archive, "mChannelIndex", channel.mChannelIndex);
    if (version >= 11)
        Store(archive, "mDataType", channel.mDataType);
    else
        channel.mDataType = ChannelDataType::Digital;
}
