// The operations that make, configure, run and copy analyzers.

#include "core/ApiServer.h"

#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/analyzers/AnalyzerIndex.h"
#include "core/analyzers/AnalyzerManager.h"
#include "core/analyzers/AnalyzerSetup.h"
#include "core/analyzers/LeftBehind.h"
#include "core/analyzers/PluginCalls.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"
#include "sdk/PluginGuard.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerSettings.h>

#include <algorithm>
#include <utility>

const AnalyzerMap& ApiServer::AnalyzersOf(std::uint32_t sessionId) const
{
    return sessionId == 0 ? mPendingAnalyzers : GetSessionById(sessionId)->mAnalyzers;
}

Analyzer& ApiServer::ActiveAnalyzer(std::uint32_t index) const
{
    return AnalyzerAt(ActiveAnalyzers(), index);
}

std::uint32_t ApiServer::InsertAnalyzer(std::uint32_t sessionId, std::shared_ptr<Analyzer> analyzer)
{
    if (sessionId != 0)
        return GetSessionById(sessionId)->AddAnalyzer(std::move(analyzer));
    const std::uint32_t index = NextAnalyzerIndex(mPendingAnalyzers);
    mPendingAnalyzers[index] = std::move(analyzer);
    return index;
}

std::uint32_t ApiServer::AddAnalyzer(const std::string& pluginName)
{
    return InsertAnalyzer(mActiveSessionId, AnalyzerManager::Instance().Create(pluginName));
}

void ApiServer::RemoveAnalyzer(std::uint32_t index)
{
    VORSK_CHECK(ActiveAnalyzers().contains(index), "Could not remove analyzer, index does not exist.");
    if (mActiveSessionId == 0)
        mPendingAnalyzers.erase(index);
    else
        ActiveSession()->RemoveAnalyzer(index);
}

void ApiServer::DeleteAllAnalyzers(std::uint32_t sessionId)
{
    if (sessionId == 0)
        mPendingAnalyzers.clear();
    else
        GetSessionById(sessionId)->RemoveAllAnalyzers();
}

std::uint32_t ApiServer::MigrateAnalyzer(std::uint32_t fromSessionId, std::uint32_t toSessionId, std::uint32_t index,
                                         const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId)
{
    VORSK_LOG("Migrating API analyzer %u from session %u to session %u", index, fromSessionId, toSessionId);
    const AnalyzerMap& sources = AnalyzersOf(fromSessionId);
    VORSK_CHECK(sources.contains(index),
                "Atempting to migrate analyzer index %u which does not exist. Source session %u", index, fromSessionId);
    const std::shared_ptr<Analyzer> clone = AnalyzerManager::Instance().CloneAnalyzer(sources.at(index));
    if (toSessionId == 0) {
        RefreshAnalyzerChannels(*clone, channelIndexes, deviceId);
        return InsertAnalyzer(0, clone);
    }

    const std::shared_ptr<ServerSession> target = GetSessionById(toSessionId);
    const CaptureSettings& settings = target->mCaptureSettings;
    RefreshAnalyzerChannels(*clone, Channel::GetChannelIndexes(settings.GetDigitalChannels()),
                            settings.mDeviceId.mDeviceId);
    const std::uint32_t newIndex = target->AddAnalyzer(clone);
    target->StartAnalyzer(newIndex, 0);
    return newIndex;
}

void ApiServer::UpdateAnalyzerChannels(const std::vector<std::uint32_t>& channelIndexes, std::uint64_t deviceId)
{
    for (const auto& [index, analyzer] : mPendingAnalyzers)
        RefreshAnalyzerChannels(*analyzer, channelIndexes, deviceId);
}

void ApiServer::SaveAnalyzers(std::vector<std::string>& names, std::vector<std::string>& settingsTexts,
                              std::vector<bool>& useSystemDisplayBase, std::vector<DisplayBase>& displayBases,
                              bool pending)
{
    for (const auto& [index, analyzer] : AnalyzersOf(pending ? 0 : mActiveSessionId)) {
        const AnalyzerSetup setup = AnalyzerSetup::Of(*analyzer);
        names.emplace_back(AnalyzerManager::PluginNameOf(analyzer));
        settingsTexts.push_back(setup.mSettingsText);
        useSystemDisplayBase.push_back(setup.mUseSystemDisplayBase);
        displayBases.push_back(setup.mDisplayBase);
    }
}

void ApiServer::LoadAnalyzers(const std::vector<std::string>& names, const std::vector<std::string>& settingsTexts,
                              const std::vector<bool>& useSystemDisplayBase,
                              const std::vector<DisplayBase>& displayBases)
{
    DeleteAllAnalyzers(mActiveSessionId);
    const std::vector<std::string> available = GetAvailableAnalyzers();
    const std::size_t count =
        std::min({names.size(), settingsTexts.size(), useSystemDisplayBase.size(), displayBases.size()});
    for (std::size_t i = 0; i < count; ++i) {
        if (std::ranges::count(available, names[i]) == 0)
            continue;
        const std::uint32_t index = AddAnalyzer(names[i]);
        AnalyzerSetup{settingsTexts[i], useSystemDisplayBase[i], displayBases[i]}.ApplyTo(ActiveAnalyzer(index));
        if (mActiveSessionId != 0)
            StartAnalyzerAt(index, 0);
    }
}

std::map<std::uint32_t, std::string> ApiServer::GetSessionAnalyzers(std::uint32_t sessionId)
{
    std::map<std::uint32_t, std::string> names;
    for (const auto& [index, analyzer] : AnalyzersOf(sessionId))
        names[index] = AnalyzerManager::PluginNameOf(analyzer);
    return names;
}

std::map<std::uint32_t, std::string> ApiServer::GetAnalyzers()
{
    return GetSessionAnalyzers(mActiveSessionId);
}

std::vector<std::string> ApiServer::GetAvailableAnalyzers()
{
    return AnalyzerManager::Instance().GetAnalyzerNames();
}

// A form whose rows cannot tell their kinds is shown empty, and its analyzer has failed.
std::int32_t ApiServer::GetNumAnalyzerSettingInterfaces(std::uint32_t index)
{
    const auto kinds = RowKindsOf(ActiveAnalyzer(index));
    return kinds ? static_cast<std::int32_t>(kinds->size()) : 0;
}

AnalyzerSettingInterface* ApiServer::GetAnalyzerSettingInterface(std::uint32_t index, std::int32_t position)
{
    return ActiveAnalyzer(index).GetAnalyzerSettings()->GetSettingsInterface(static_cast<std::uint32_t>(position));
}

bool ApiServer::ApplyAnalyzerSettings(std::uint32_t index, std::string& error)
{
    // A run decodes with a copy of the settings, so it can go on undisturbed if the new ones are refused.
    if (!ApplySettings(ActiveAnalyzer(index), error))
        return false;
    if (mActiveSessionId != 0)
        StartAnalyzerAt(index, 0);
    return true;
}

void ApiServer::StartAnalyzerAt(std::uint32_t index, std::uint64_t sample)
{
    VORSK_CHECK(mActiveSessionId != 0, "trying to start an Analyzer which has no capture");
    ActiveSession()->StartAnalyzer(index, sample);
}

double ApiServer::GetAnalyzerProgress(std::uint32_t index, bool& done)
{
    return ActiveSession()->PollAnalyzer(index, done);
}

std::uint64_t ApiServer::GetAnalyzerLastProcessedSample(std::uint32_t index)
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    const auto progress = session->mProgressManager->GetAlgorithmProgress(ActiveAnalyzer(index).AlgorithmId());
    return progress.mProgressSample * progress.mSampleRateMultiplier;
}

std::string ApiServer::GetAnalyzerFailure(std::uint32_t index)
{
    if (std::string failure = AnalyzerManager::CreationFailureOf(ActiveAnalyzer(index)); !failure.empty())
        return failure;
    const Analyzer& analyzer = ActiveAnalyzer(index);
    return analyzer.HasFailedForGood() || ShareAnalyzerResults(index) ? analyzer.GetFailure() : std::string();
}

bool ApiServer::IsAnalyzerHeldBack(std::uint32_t index)
{
    return ActiveAnalyzer(index).HasFailedForGood() &&
           IsHeldBack(AnalyzerManager::PluginNameOf(ActiveAnalyzers().at(index)));
}

bool ApiServer::IsAnalyzerValid(std::uint32_t index, const std::vector<Channel>& channels)
{
    return CanDecode(ActiveAnalyzer(index), channels);
}

std::uint32_t ApiServer::GetAnalyzerMinimumSampleRate(std::uint32_t index)
{
    return MinimumSampleRateOf(ActiveAnalyzer(index));
}

std::uint32_t ApiServer::GetRequiredSampleRate(std::string& analyzerName, const std::vector<Channel>& channels)
{
    analyzerName.clear();
    std::uint32_t required = 0;
    for (const auto& [index, analyzer] : mPendingAnalyzers) {
        if (!CanDecode(*analyzer, channels))
            continue;
        if (const std::uint32_t rate = MinimumSampleRateOf(*analyzer); rate > required) {
            required = rate;
            analyzerName = AnalyzerManager::PluginNameOf(analyzer);
        }
    }
    return required;
}

std::map<Channel, std::string> ApiServer::GetAnalyzerChannels(std::uint32_t index)
{
    const AnalyzerSettings& settings = *ActiveAnalyzer(index).GetAnalyzerSettings();
    std::map<Channel, std::string> labels;
    for (std::uint32_t i = 0; i < settings.GetChannelsCount(); ++i) {
        std::string label;
        bool inUse = false;
        const Channel channel = settings.GetChannel(i, label, inUse);
        if (inUse && channel != Channel())
            labels[channel] = label;
    }
    return labels;
}

void ApiServer::SetAnalyzerDisplayBase(std::uint32_t index, DisplayBase base, bool useSystemBase)
{
    AnalyzerSettings& settings = *ActiveAnalyzer(index).GetAnalyzerSettings();
    settings.SetUseSystemDisplayBase(useSystemBase);
    settings.SetAnalyzerDisplayBase(base);
}

DisplayBase ApiServer::GetAnalyzerDisplayBase(std::uint32_t index, DisplayBase systemBase, bool* usesSystemBase)
{
    const AnalyzerSettings& settings = *ActiveAnalyzer(index).GetAnalyzerSettings();
    if (usesSystemBase)
        *usesSystemBase = settings.GetUseSystemDisplayBase();
    return settings.GetUseSystemDisplayBase() ? systemBase : settings.GetAnalyzerDisplayBase();
}
