#include "ui/waveform/label/TriggerRole.h"

#include "foundation/settings/TriggerSettings.h"

QString GetTriggerRoleName(const TriggerSettings& trigger, const Channel& channel)
{
    if (trigger.GetRequiredHighChannels().contains(channel))
        return "high";
    if (trigger.GetRequiredLowChannels().contains(channel))
        return "low";

    if (trigger.GetTriggerChannel() == channel) {
        switch (trigger.mTriggerType) {
        case TriggerType::RisingEdge:
            return "pos-edge";
        case TriggerType::FallingEdge:
            return "neg-edge";
        case TriggerType::HighPulse:
            return "pos-pulse";
        case TriggerType::LowPulse:
            return "neg-pulse";
        }
    } else if (trigger.GetTriggerChannel() != Channel()) {
        return "dont-care";
    }
    return "trigger";
}
