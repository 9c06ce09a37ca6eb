#pragma once

#include "foundation/settings/TriggerSettings.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <vector>

// A private copy of the trigger settings, in the terms in which a search tests them.
class TriggerCondition {
public:
    struct Requirement {
        Channel mChannel;
        int mLevel;
    };

    // Requirements on the trigger channel itself, or on channels that the capture lacks, are dropped.
    TriggerCondition(const TriggerSettings& settings, const std::vector<Channel>& captureChannels,
                     std::uint32_t sampleRateHz);

    bool IsSearchable() const { return mSearchable; }
    Channel GetChannel() const { return mSettings.GetTriggerChannel(); }
    const std::vector<Requirement>& GetRequirements() const { return mRequirements; }

    bool IsPulse() const { return mType == TriggerType::HighPulse || mType == TriggerType::LowPulse; }
    // The level after the edge, or after the whole pulse.
    int GetLevelAfter() const { return mType == TriggerType::RisingEdge || mType == TriggerType::LowPulse; }
    // The level before the edge, or before the whole pulse.
    int GetLevelBefore() const { return mType == TriggerType::FallingEdge || mType == TriggerType::LowPulse; }

    // Edges have no width to test.
    bool AcceptsWidth(std::uint64_t samples) const
    {
        return !IsPulse() || mSettings.IsPulseWidthInRange(static_cast<double>(samples) / mSampleRateHz);
    }

private:
    TriggerSettings mSettings;
    TriggerType mType;
    double mSampleRateHz;
    bool mSearchable;
    std::vector<Requirement> mRequirements;
};
