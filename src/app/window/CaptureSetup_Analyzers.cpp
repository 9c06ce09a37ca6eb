#include "app/window/CaptureSetup.h"

#include "app/window/ClientSessions.h"
#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/waveform/label/ChannelStore.h"

#include <algorithm>

namespace {
constexpr std::uint32_t kPendingSet = 0;
}

void CaptureSetup::CopyAnalyzers(std::uint32_t sourceId, std::uint32_t destinationId)
{
    Settings& settings = Settings::GetInstance();
    const std::vector<std::uint32_t> channelIndexes = Channel::GetChannelIndexes(
        Channel::FilterChannelType(settings.GetCaptureActiveChannels(), ChannelDataType::Digital));
    const std::uint64_t deviceId = settings.GetCaptureDeviceId().mDeviceId;

    sourceId = mSessions.ToSessionId(sourceId);
    if (sourceId == destinationId) {
        if (sourceId == kPendingSet)
            mApi.UpdateAnalyzerChannels(channelIndexes, deviceId);
        return;
    }

    ChannelStore destination(FindSession(destinationId));
    mApi.DeleteAllAnalyzers(destinationId);
    for (const auto& [index, pluginName] : mApi.GetSessionAnalyzers(sourceId)) {
        const std::string name = GetAnalyzerName(sourceId, index, pluginName);
        const std::uint32_t copy = mApi.MigrateAnalyzer(sourceId, destinationId, index, channelIndexes, deviceId);
        destination.SetAnalyzerClientName(copy, name);
    }
}

void CaptureSetup::LoadCaptureAnalyzersFromSettings()
{
    VORSK_CHECK(
        !mSessions.GetShownSession(),
        "load capture analyzers should only run on start, before any captures can exist. current session is not null.");

    Settings& settings = Settings::GetInstance();
    const std::vector<std::string> available = mApi.GetAvailableAnalyzers();
    std::vector<std::string> names;
    std::vector<std::string> settingsTexts;
    std::vector<bool> useSystemDisplayBase;
    std::vector<DisplayBase> displayBases;
    for (const SavedAnalyzer& saved : settings.GetSavedAnalyzers()) {
        if (std::ranges::find(available, saved.mPluginName) == available.end())
            continue;
        names.push_back(saved.mPluginName);
        settingsTexts.push_back(saved.mSettingsText);
        useSystemDisplayBase.push_back(saved.mUseSystemDisplayBase);
        displayBases.push_back(saved.mDisplayBase);
        // The core numbers the analyzers from 1 in this order.
        settings.SetAnalyzerClientName(static_cast<std::uint32_t>(names.size()), saved.mClientName);
    }
    mApi.LoadAnalyzers(names, settingsTexts, useSystemDisplayBase, displayBases);
}

void CaptureSetup::SaveAnalyzersToSettings()
{
    std::vector<std::string> names;
    std::vector<std::string> settingsTexts;
    std::vector<bool> useSystemDisplayBase;
    std::vector<DisplayBase> displayBases;
    mApi.SaveAnalyzers(names, settingsTexts, useSystemDisplayBase, displayBases, true);

    std::vector<SavedAnalyzer> saved;
    for (const auto& [index, pluginName] : mApi.GetSessionAnalyzers(kPendingSet)) {
        const std::size_t i = saved.size();
        saved.push_back({names[i], settingsTexts[i], useSystemDisplayBase[i], displayBases[i],
                         GetAnalyzerName(kPendingSet, index, pluginName)});
    }
    Settings::GetInstance().SetSavedAnalyzers(saved);
}

std::string CaptureSetup::GetAnalyzerName(std::uint32_t sessionId, std::uint32_t index,
                                          const std::string& pluginName) const
{
    const std::string name = ChannelStore(FindSession(sessionId)).GetAnalyzerClientName(index);
    return name.empty() ? pluginName : name;
}

// The clones keep the order of the pending analyzers, but not the gaps in their indexes.
void CaptureSetup::NameClonedAnalyzers(Session& session)
{
    const std::map<std::uint32_t, std::string> clones = mApi.GetSessionAnalyzers(session.GetSessionId());
    auto clone = clones.begin();
    for (const auto& [index, pluginName] : mApi.GetSessionAnalyzers(kPendingSet)) {
        if (clone != clones.end())
            session.SetAnalyzerClientName((clone++)->first, GetAnalyzerName(kPendingSet, index, pluginName));
    }
}
