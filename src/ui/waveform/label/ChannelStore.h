#pragma once

#include "foundation/settings/ChannelSettings.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Session;
class TriggerSettings;

// Where the display values of the rows are kept: in the session that is shown or, on the empty capture tab, in the
// settings for the next capture. Nothing here saves the settings file.
class ChannelStore {
public:
    explicit ChannelStore(std::shared_ptr<Session> session);

    // The channels that have a row, in capture order.
    std::vector<Channel> GetChannels() const;

    // May also hold channels without a row, and lack some that have one.
    ChannelSettingsMap GetChannelSettings() const;
    void StoreChannelSettings(const Channel& channel, const ChannelSettings& settings);

    // The stored object itself.
    std::shared_ptr<TriggerSettings> GetTriggerSettings() const;

    bool GetMinimizeChannelLabels() const;
    void SetMinimizeChannelLabels(bool minimize);
    void SetHideFinders(bool hide);

    std::string GetAnalyzerClientName(std::uint32_t analyzerIndex) const;
    void SetAnalyzerClientName(std::uint32_t analyzerIndex, const std::string& name);

private:
    std::shared_ptr<Session> mSession;
};
