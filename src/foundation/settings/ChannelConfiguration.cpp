#include "foundation/settings/ChannelConfiguration.h"

#include "foundation/VorskDebug.h"

void ChannelConfiguration::EnableDigital(bool on)
{
    VORSK_CHECK(IsDigitalSelectable(), "invalid enable state");
    mDigitalEnabled = on;
}

void ChannelConfiguration::EnableAnalog(bool on)
{
    VORSK_CHECK(IsAnalogSelectable(), "invalid enable state");
    mAnalogEnabled = on && mHasAnalog;
}
