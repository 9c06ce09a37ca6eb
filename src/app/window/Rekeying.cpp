#include "app/window/Rekeying.h"

#include <algorithm>
#include <optional>

namespace {
bool IsSameInput(const Channel& a, const Channel& b)
{
    return a.mChannelIndex == b.mChannelIndex && a.mDataType == b.mDataType;
}

std::optional<Channel> FindInput(const std::vector<Channel>& channels, const Channel& wanted)
{
    const auto found =
        std::ranges::find_if(channels, [&](const Channel& channel) { return IsSameInput(channel, wanted); });
    return found == channels.end() ? std::nullopt : std::optional(*found);
}
} // namespace

ChannelSettingsMap RekeyChannelSettings(const ChannelSettingsMap& source, const std::vector<Channel>& channels)
{
    ChannelSettingsMap result;
    bool complete = true;
    for (const Channel& channel : channels) {
        const auto found =
            std::ranges::find_if(source, [&](const auto& entry) { return IsSameInput(entry.first, channel); });
        if (found != source.end()) {
            result[channel] = found->second;
        } else {
            result[channel].SetDefaults(channel.mChannelIndex);
            complete = false;
        }
    }

    if (!complete) {
        std::uint32_t position = 0;
        for (const Channel& channel : channels)
            result[channel].mDisplayIndex = position++;
    }
    if (std::ranges::all_of(result, [](const auto& entry) { return entry.second.mMinimized; })) {
        for (auto& [channel, settings] : result)
            settings.mMinimized = false;
    }
    return result;
}

TriggerSettings RekeyTriggerSettings(const TriggerSettings& source, const std::vector<Channel>& channels)
{
    TriggerSettings result;
    const std::optional<Channel> triggerChannel = FindInput(channels, source.GetTriggerChannel());
    if (!triggerChannel)
        return result;

    result.setTriggerChannel(*triggerChannel);
    result.setTriggerType(source.mTriggerType);
    result.SetPulseWidth(source.GetMinimumPulseWidth(), source.GetMaximumPulseWidth());

    // A stored trigger can also require its own channel, which would be refused.
    for (const Channel& low : source.GetRequiredLowChannels()) {
        if (const auto channel = FindInput(channels, low); channel && channel != triggerChannel)
            result.setRequiredLowChannel(*channel);
    }
    for (const Channel& high : source.GetRequiredHighChannels()) {
        if (const auto channel = FindInput(channels, high); channel && channel != triggerChannel)
            result.setRequiredHighChannel(*channel);
    }
    return result;
}
