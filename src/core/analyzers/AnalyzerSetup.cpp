#include "core/analyzers/AnalyzerSetup.h"

#include "core/analyzers/PluginCalls.h"
#include "foundation/VorskDebug.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerSettings.h>

#include <algorithm>

AnalyzerSetup AnalyzerSetup::Of(Analyzer& analyzer)
{
    const AnalyzerSettings& settings = *analyzer.GetAnalyzerSettings();
    return {SaveSettingsText(analyzer), settings.GetUseSystemDisplayBase(), settings.GetAnalyzerDisplayBase()};
}

void AnalyzerSetup::ApplyTo(Analyzer& analyzer) const
{
    LoadSettingsText(analyzer, mSettingsText);
    AnalyzerSettings& settings = *analyzer.GetAnalyzerSettings();
    settings.SetUseSystemDisplayBase(mUseSystemDisplayBase);
    if (IsValid(mDisplayBase))
        settings.SetAnalyzerDisplayBase(mDisplayBase);
}

bool CanDecode(const Analyzer& analyzer, const std::vector<Channel>& channels)
{
    const std::vector<Channel> digital = Channel::FilterChannelType(channels, ChannelDataType::Digital);
    return !digital.empty() && analyzer.IsValid(digital.data(), static_cast<std::uint32_t>(digital.size()));
}

void RefreshAnalyzerChannels(Analyzer& analyzer, const std::vector<std::uint32_t>& channelIndexes,
                             std::uint64_t deviceId)
{
    const std::optional<std::vector<AnalyzerInterfaceTypeId>> kinds = RowKindsOf(analyzer);
    if (!kinds)
        return;
    AnalyzerSettings& settings = *analyzer.GetAnalyzerSettings();
    for (std::uint32_t position = 0; position < kinds->size(); ++position) {
        auto* entry = dynamic_cast<AnalyzerSettingInterfaceChannel*>(settings.GetSettingsInterface(position));
        if ((*kinds)[position] != AnalyzerInterfaceTypeId::Channel || !entry)
            continue;
        const Channel channel = entry->GetChannel();
        if (channel != Channel() && std::ranges::count(channelIndexes, channel.mChannelIndex) != 0)
            entry->SetChannel(Channel(deviceId, channel.mChannelIndex));
    }
    if (std::string error; !ApplySettings(analyzer, error))
        VORSK_LOG("%s", error.c_str());
}
