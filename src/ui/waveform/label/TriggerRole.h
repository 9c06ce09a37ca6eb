#pragma once

#include <QString>

class Channel;
class TriggerSettings;

// The name of the picture that shows a channel's part in the trigger, such as "pos-edge" or "dont-care".
QString GetTriggerRoleName(const TriggerSettings& trigger, const Channel& channel);
