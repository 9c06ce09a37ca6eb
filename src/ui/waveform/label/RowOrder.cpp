#include "ui/waveform/label/RowOrder.h"

#include <algorithm>
#include <cstdint>
#include <map>

RowOrder::RowOrder(const std::vector<Channel>& channels, const ChannelSettingsMap& settings)
{
    std::multimap<std::uint32_t, Row> byDisplayIndex;
    for (const Channel& channel : channels) {
        const auto stored = settings.find(channel);
        const ChannelSettings row = stored == settings.end() ? ChannelSettings() : stored->second;
        byDisplayIndex.emplace(row.mDisplayIndex, Row{channel, !row.mMinimized});
    }
    for (const auto& [displayIndex, row] : byDisplayIndex)
        mRows.push_back(row);
}

RowCommands RowOrder::GetCommands(const Channel& channel) const
{
    RowCommands commands;
    const auto shown = static_cast<std::size_t>(std::ranges::count_if(mRows, &Row::mShown));
    commands.mCanShowAll = shown < mRows.size();

    const auto own = Find(channel);
    if (shown > 1 && own != mRows.end()) {
        commands.mCanHide = true;
        commands.mCanMoveUp = std::ranges::any_of(mRows.begin(), own, &Row::mShown);
        commands.mCanMoveDown = std::ranges::any_of(own + 1, mRows.end(), &Row::mShown);
    }
    return commands;
}

std::optional<Channel> RowOrder::GetPartnerAbove(const Channel& channel) const
{
    const auto own = Find(channel);
    if (own == mRows.end())
        return std::nullopt;
    const auto partner = std::ranges::find_if(std::make_reverse_iterator(own), mRows.rend(), &Row::mShown);
    return partner == mRows.rend() ? std::nullopt : std::optional(partner->mChannel);
}

std::optional<Channel> RowOrder::GetPartnerBelow(const Channel& channel) const
{
    const auto own = Find(channel);
    if (mRows.end() - own < 2)
        return std::nullopt;
    return (own + 1)->mChannel;
}

std::vector<RowOrder::Row>::const_iterator RowOrder::Find(const Channel& channel) const
{
    return std::ranges::find(mRows, channel, &Row::mChannel);
}
