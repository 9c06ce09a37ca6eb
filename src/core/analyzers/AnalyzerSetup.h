#pragma once

#include <vorsk/Channel.h>
#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <string>
#include <vector>

class Analyzer;

// All that the user has chosen for an analyzer, in the form in which it is copied and stored.
struct AnalyzerSetup {
    static AnalyzerSetup Of(Analyzer& analyzer);
    // The values may come from a file: an unknown display base leaves the analyzer's own.
    void ApplyTo(Analyzer& analyzer) const;

    std::string mSettingsText;
    bool mUseSystemDisplayBase;
    DisplayBase mDisplayBase;
};

// Whether the digital channels of the list are all that the analyzer needs, whichever device they belong to.
bool CanDecode(const Analyzer& analyzer, const std::vector<Channel>& channels);

// Moves those of the analyzer's channels that have one of the indexes to the device.
void RefreshAnalyzerChannels(Analyzer& analyzer, const std::vector<std::uint32_t>& channelIndexes,
                             std::uint64_t deviceId);
