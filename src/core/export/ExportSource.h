#pragma once

#include "core/export/ExportTimeline.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class BitCollection;
class DeviceCollection;
class ServerSession;
class Session;
struct DataExportSettings;

// Why an export cannot be made or finished, in words for the user.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ExportChannel {
    std::uint32_t mIndex = 0;
    // Never empty, and free of tabs, line ends and other control characters.
    std::string mLabel;
    std::shared_ptr<const BitCollection> mSamples;
};

// All that the writers read. It is put together on the GUI thread and stays valid whatever becomes of the session.
struct ExportSource {
    // Throws ExportError if that leaves nothing to export.
    ExportSource(const DataExportSettings& settings, const Session& session, const ServerSession& capture);

    // Keeps the capture alive.
    std::shared_ptr<DeviceCollection> mStore;
    // From 1 to 64 of them, each of which holds the whole span.
    std::vector<ExportChannel> mChannels;
    ExportTimeline mTimeline;
    ExportSpan mSpan;
    // Samples of the timeline per digital sample.
    std::uint32_t mDigitalMultiplier = 1;
};

// The label that the user gave the channel, or the one it has by default.
std::string GetChannelLabel(const Session& session, const Channel& channel);
