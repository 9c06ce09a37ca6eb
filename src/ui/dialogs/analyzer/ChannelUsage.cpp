#include "ui/dialogs/analyzer/ChannelUsage.h"

#include "core/ApiInterface.h"

#include <algorithm>

ChannelUsage::ChannelUsage(ApiInterface& api, std::uint32_t ownIndex)
{
    for (const auto& [index, pluginName] : api.GetAnalyzers()) {
        if (index == ownIndex)
            continue;
        for (const auto& [channel, label] : api.GetAnalyzerChannels(index))
            mUsers[channel.mChannelIndex] << QString::fromLatin1(pluginName + " (" + label + ")");
    }
}

QString ChannelUsage::Describe(const Channel& channel) const
{
    const auto found = mUsers.find(channel.mChannelIndex);
    if (found == mUsers.end())
        return {};

    QStringList users = found->second;
    if (users.size() > 1)
        users.last().prepend("and ");
    return "Already in use by " + users.join(users.size() > 2 ? ", " : " ") + ".";
}

Channel ChannelUsage::Propose(const std::vector<Channel>& captureChannels, std::size_t n) const
{
    std::vector<Channel> free = captureChannels;
    std::erase_if(free, [this](const Channel& channel) { return mUsers.contains(channel.mChannelIndex); });
    if (free.empty())
        return captureChannels.empty() ? Channel() : captureChannels.back();
    return free[std::min(n, free.size() - 1)];
}
