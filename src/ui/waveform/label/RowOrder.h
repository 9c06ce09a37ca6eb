#pragma once

#include "foundation/settings/ChannelSettings.h"

#include <vorsk/Channel.h>

#include <optional>
#include <vector>

// What can be done to one row, given the others.
struct RowCommands {
    bool mCanHide = false;
    bool mCanShowAll = false;
    bool mCanMoveUp = false;
    bool mCanMoveDown = false;

    bool operator==(const RowCommands&) const = default;
};

// The rows of a capture in display order. Only the capture's own channels count: the settings also remember channels
// of other captures and devices, and those have no row.
class RowOrder {
public:
    RowOrder(const std::vector<Channel>& channels, const ChannelSettingsMap& settings);

    RowCommands GetCommands(const Channel& channel) const;

    // The rows to swap places with. Up passes over hidden rows; down takes the next row, hidden or not.
    std::optional<Channel> GetPartnerAbove(const Channel& channel) const;
    std::optional<Channel> GetPartnerBelow(const Channel& channel) const;

private:
    struct Row {
        Channel mChannel;
        bool mShown;
    };

    std::vector<Row>::const_iterator Find(const Channel& channel) const;

    std::vector<Row> mRows;
};
