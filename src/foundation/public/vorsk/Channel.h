#pragma once

#include <cstdint>
#include <vector>

enum class ChannelDataType : std::int32_t { Analog = 0, Digital = 1 };

// One input of one capture device. Plug-ins share this layout, so it must not change.
class Channel {
public:
    // The value that stands for "no channel".
    constexpr Channel() = default;
    constexpr Channel(std::uint64_t deviceId, std::uint32_t channelIndex,
                      ChannelDataType dataType = ChannelDataType::Digital)
        : mDeviceId(deviceId), mChannelIndex(channelIndex), mDataType(dataType)
    {
    }

    constexpr bool operator==(const Channel& other) const = default;

    // The order ignores the data type: maps and sets hold one entry per physical input.
    constexpr bool operator<(const Channel& other) const
    {
        return mDeviceId != other.mDeviceId ? mDeviceId < other.mDeviceId : mChannelIndex < other.mChannelIndex;
    }
    constexpr bool operator>(const Channel& other) const { return other < *this; }

    static std::vector<Channel> FilterChannelType(std::vector<Channel> channels, ChannelDataType dataType)
    {
        std::erase_if(channels, [dataType](const Channel& channel) { return channel.mDataType != dataType; });
        return channels;
    }

    static std::vector<std::uint32_t> GetChannelIndexes(const std::vector<Channel>& channels)
    {
        std::vector<std::uint32_t> indexes;
        indexes.reserve(channels.size());
        for (const Channel& channel : channels)
            indexes.push_back(channel.mChannelIndex);
        return indexes;
    }

    std::uint64_t mDeviceId = UINT64_MAX;
    std::uint32_t mChannelIndex = UINT32_MAX;
    ChannelDataType mDataType = ChannelDataType::Digital;
};

static_assert(sizeof(Channel) == 16);
