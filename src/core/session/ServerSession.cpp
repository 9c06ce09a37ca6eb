#include "core/session/ServerSession.h"

#include "acquisition/capture/Trigger.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/analyzers/AnalyzerIndex.h"
#include "core/analyzers/AnalyzerManager.h"
#include "core/analyzers/AnalyzerSetup.h"
#include "core/analyzers/LeftBehind.h"
#include "core/analyzers/PluginCalls.h"
#include "core/search/AnalyzerSearch.h"
#include "foundation/VorskDebug.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <limits>
#include <utility>

ServerSession::ServerSession(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> triggerSettings)
    : Capture(settings, std::move(triggerSettings))
{
}

ServerSession::~ServerSession()
{
    VORSK_LOG("API Session destructor. ID: %u", mId);
}

std::shared_ptr<DeviceCollection> ServerSession::GetDeviceCollection() const
{
    return {shared_from_this(), mDeviceCollection.get()};
}

OverallProgress ServerSession::GetOverallProgress() const
{
    const OverallProgress progress = mProgressManager->GetOverallProgress();
    const bool hasDataSource = progress.mSamplesCollected != std::numeric_limits<std::uint64_t>::max();
    return hasDataSource ? progress : OverallProgress();
}

std::uint32_t ServerSession::AddAnalyzer(std::shared_ptr<Analyzer> analyzer)
{
    // Without a store the capture is still to start, and the capture engine registers the analyzers then.
    if (mDeviceCollection)
        mProgressManager->RegisterAsAlgorithm(analyzer->AlgorithmId(), false, GetDigitalMultiplier());
    const std::uint32_t index = NextAnalyzerIndex(mAnalyzers);
    mAnalyzers[index] = std::move(analyzer);
    return index;
}

void ServerSession::StartAnalyzer(std::uint32_t index, std::uint64_t startSample)
{
    EndRun(index);
    Analyzer& analyzer = AnalyzerAt(mAnalyzers, index);
    if (!mDeviceCollection || !CanDecode(analyzer, GetCaptureChannels()))
        return;
    analyzer.Init(mDeviceCollection.get(), mConditionManager.get(), mProgressManager.get());
    analyzer.StartProcessing(startSample / GetDigitalMultiplier());
    OnRunStarted(index, startSample);
}

void ServerSession::AdoptAnalyzerRuns()
{
    for (const auto& [index, analyzer] : mAnalyzers) {
        if (analyzer->ShareResults())
            OnRunStarted(index, 0);
    }
}

void ServerSession::EnableSearch(std::shared_ptr<SearchDB> database)
{
    mAnalyzerSearch = std::make_unique<AnalyzerSearch>(*this, mId, std::move(database));
    for (const auto& [index, run] : mAnalyzerRuns)
        mAnalyzerSearch->AddAnalyzer(AnalyzerAt(mAnalyzers, index), index);
}

void ServerSession::OnRunStarted(std::uint32_t index, std::uint64_t startSample)
{
    mAnalyzerRuns.emplace(index, startSample);
    if (mAnalyzerSearch)
        mAnalyzerSearch->AddAnalyzer(AnalyzerAt(mAnalyzers, index), index);
}

void ServerSession::EndRun(std::uint32_t index)
{
    if (mAnalyzerSearch)
        mAnalyzerSearch->RemoveAnalyzer(index);
    if (const std::shared_ptr<AnalyzerResults> results = GetAnalyzerResults(index))
        results->CancelExport();
    Analyzer& analyzer = AnalyzerAt(mAnalyzers, index);
    analyzer.StopWorkerThread();
    // The decode may read the samples and report to the managers as long as it runs.
    if (analyzer.IsLeftBehind()) {
        const std::shared_ptr<Analyzer>& made = mAnalyzers.at(index);
        NoteIfLeftBehind(analyzer, AnalyzerManager::PluginNameOf(made), AnalyzerManager::DescribeOrigin(made));
        KeepUntilTheProcessEnds(shared_from_this());
    }
    mAnalyzerRuns.erase(index);
}

double ServerSession::PollAnalyzer(std::uint32_t index, bool& done)
{
    Analyzer& analyzer = AnalyzerAt(mAnalyzers, index);
    const auto run = mAnalyzerRuns.find(index);
    if (run == mAnalyzerRuns.end()) {
        done = true;
        return 0.0;
    }

    const double progress = std::min(analyzer.GetAnalyzerProgress(), 1.0);
    done = run->second.HasSettled(progress, AnalyzerRunWatch::Clock::now());
    if (!done || analyzer.HasFailedForGood() || !WantsRerun(analyzer))
        return progress;

    done = false;
    StartAnalyzer(index, run->second.GetStartSample());
    return 0.0;
}

std::shared_ptr<AnalyzerResults> ServerSession::GetAnalyzerResults(std::uint32_t index) const
{
    return mAnalyzerRuns.contains(index) ? AnalyzerAt(mAnalyzers, index).ShareResults() : nullptr;
}

void ServerSession::RemoveAnalyzer(std::uint32_t index)
{
    EndRun(index);
    mProgressManager->UnregisterAlgorithm(AnalyzerAt(mAnalyzers, index).AlgorithmId());
    mAnalyzers.erase(index);
}

void ServerSession::RemoveAllAnalyzers()
{
    // All are asked before any is awaited, so that they wind down, or are given up on, together.
    for (const auto& [index, analyzer] : mAnalyzers)
        analyzer->SetThreadMustExit();
    while (!mAnalyzers.empty())
        RemoveAnalyzer(mAnalyzers.begin()->first);
}

void ServerSession::Close()
{
    mAnalyzerSearch.reset();
    RemoveAllAnalyzers();
    mTrigger->Stop();
    if (mDeviceCollection)
        mDeviceCollection->StopWorkerThreads();
}
