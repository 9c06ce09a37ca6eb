#pragma once

#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/TriggerSettings.h"

#include <vorsk/Channel.h>

#include <vector>

// Settings move between captures and devices by channel index and type, whichever device the channels belong to.

// Settings for exactly these channels, at least one of them shown. If the source lacks any, it gets the defaults and
// the rows take the order of `channels`.
ChannelSettingsMap RekeyChannelSettings(const ChannelSettingsMap& source, const std::vector<Channel>& channels);

// As much of the trigger as these channels allow: none of it without its trigger channel.
TriggerSettings RekeyTriggerSettings(const TriggerSettings& source, const std::vector<Channel>& channels);
