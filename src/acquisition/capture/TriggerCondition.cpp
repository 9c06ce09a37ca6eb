#include "acquisition/capture/TriggerCondition.h"

#include <algorithm>

TriggerCondition::TriggerCondition(const TriggerSettings& settings, const std::vector<Channel>& captureChannels,
                                   std::uint32_t sampleRateHz)
    : mSettings(settings), mType(settings.mTriggerType), mSampleRateHz(sampleRateHz),
      mSearchable(std::ranges::count(captureChannels, settings.GetTriggerChannel()) != 0)
{
    const std::set<Channel> low = settings.GetRequiredLowChannels();
    const std::set<Channel> high = settings.GetRequiredHighChannels();
    for (const Channel& channel : captureChannels) {
        if (channel != GetChannel() && (low.contains(channel) || high.contains(channel)))
            mRequirements.push_back({channel, high.contains(channel)});
    }
}
