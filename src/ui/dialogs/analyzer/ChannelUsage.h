#pragma once

#include <vorsk/Channel.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <vector>

class ApiInterface;

// Which channels the other analyzers of the active set read. As when decoding, a channel is known by its index alone.
class ChannelUsage {
public:
    ChannelUsage(ApiInterface& api, std::uint32_t ownIndex);

    // A sentence that names the analyzers on the channel; empty when it is free.
    QString Describe(const Channel& channel) const;

    // The channel to propose for a new analyzer's n-th channel setting: the free ones in turn, staying at the last.
    // With none free it is the capture's last channel.
    Channel Propose(const std::vector<Channel>& captureChannels, std::size_t n) const;

private:
    std::map<std::uint32_t, QStringList> mUsers;
};
