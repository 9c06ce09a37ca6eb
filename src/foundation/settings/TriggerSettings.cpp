#include "foundation/settings/TriggerSettings.h"

#include "foundation/VorskDebug.h"
#include "foundation/serialization/Repair.h"
#include "foundation/settings/FinderSettings.h"

#include <cmath>

TriggerSettings::TriggerSettings(const FinderSettings& finder)
{
    const FinderEdgeConditionSettings* condition = finder.FindFirstEdgeCondition();
    if (!condition)
        return;

    mTriggerChannel = condition->mEdgeChannel;
    mTriggerType = condition->mPosedge ? TriggerType::RisingEdge : TriggerType::FallingEdge;
    // A file may list the edge channel as required too.
    for (const Channel& channel : condition->mHighChannels) {
        if (channel != mTriggerChannel)
            setRequiredHighChannel(channel);
    }
    for (const Channel& channel : condition->mLowChannels) {
        if (channel != mTriggerChannel)
            setRequiredLowChannel(channel);
    }
}

void TriggerSettings::setRequiredHighChannel(const Channel& channel)
{
    VORSK_CHECK(channel != mTriggerChannel, "");
    mLowChannels.erase(channel);
    mHighChannels.insert(channel);
}

void TriggerSettings::setRequiredLowChannel(const Channel& channel)
{
    VORSK_CHECK(channel != mTriggerChannel, "");
    mHighChannels.erase(channel);
    mLowChannels.insert(channel);
}

void TriggerSettings::setUnrequiredChannel(const Channel& channel)
{
    VORSK_CHECK(channel != mTriggerChannel, "");
    mLowChannels.erase(channel);
    mHighChannels.erase(channel);
}

void TriggerSettings::SetPulseWidth(double minimum, double maximum)
{
    mPulseWidthMin = minimum;
    mPulseWidthMax = maximum;
}

void TriggerSettings::Reset()
{
    *this = TriggerSettings();
}

void TriggerSettings::Repair()
{
    const TriggerSettings defaults;
    KeepUpTo(mTriggerType, TriggerType::LowPulse, defaults.mTriggerType);
    if (std::isnan(mPulseWidthMin))
        mPulseWidthMin = defaults.mPulseWidthMin;
    if (std::isnan(mPulseWidthMax))
        mPulseWidthMax = defaults.mPulseWidthMax;
    for (const Channel& channel : mLowChannels)
        mHighChannels.erase(channel);
}
