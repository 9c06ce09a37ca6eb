// The operations that read and export what the analyzers have decoded. Analyzers count samples at the digital rate,
// the views in the capture's time base.

#include "core/ApiServer.h"

#include "core/analyzers/AnalyzerManager.h"
#include "core/analyzers/LeftBehind.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>

#include <algorithm>
#include <limits>

namespace {

void CheckDigital(const Channel& channel)
{
    VORSK_CHECK(channel.mDataType == ChannelDataType::Digital, "no analog analyzer support");
}

struct AnalyzerRange {
    std::int64_t mStart;
    std::int64_t mEnd; // exclusive
};

AnalyzerRange ToAnalyzerRange(const ServerSession& session, std::int64_t startSample, std::int64_t endSample)
{
    const std::int64_t factor = session.GetDigitalMultiplier();
    return {startSample / factor, (std::min(endSample, std::numeric_limits<std::int64_t>::max() - 1) + 1) / factor};
}

} // namespace

std::shared_ptr<AnalyzerResults> ApiServer::ShareAnalyzerResults(std::uint32_t index)
{
    return mActiveSessionId == 0 ? nullptr : ActiveSession()->GetAnalyzerResults(index);
}

bool ApiServer::IsAnalyzerValidWithResults(std::uint32_t index)
{
    return ShareAnalyzerResults(index) && dynamic_cast<const Analyzer2*>(&ActiveAnalyzer(index));
}

bool ApiServer::DoAnalyzerBubblesAppearOnChannel(std::uint32_t index, const Channel& channel)
{
    CheckDigital(channel);
    const auto results = ShareAnalyzerResults(index);
    return results && results->DoBubblesAppearOnChannel(channel);
}

bool ApiServer::DoAnalyzerMarkersAppearOnChannel(std::uint32_t index, const Channel& channel)
{
    CheckDigital(channel);
    const auto results = ShareAnalyzerResults(index);
    return results && results->DoMarkersAppearOnChannel(channel);
}

bool ApiServer::GetAnalyzerFramesInRange(std::uint32_t index, std::int64_t startSample, std::int64_t endSample,
                                         std::uint64_t& first, std::uint64_t& last)
{
    first = last = 0;
    const auto results = ShareAnalyzerResults(index);
    if (!results)
        return false;
    const AnalyzerRange range = ToAnalyzerRange(*ActiveSession(), startSample, endSample);
    return results->GetFramesInRange(range.mStart, range.mEnd, first, last);
}

bool ApiServer::GetAnalyzerMarkersInRange(std::uint32_t index, const Channel& channel, std::int64_t startSample,
                                          std::int64_t endSample, std::uint64_t& first, std::uint64_t& last)
{
    first = last = 0;
    const auto results = ShareAnalyzerResults(index);
    if (!results)
        return false;
    const AnalyzerRange range = ToAnalyzerRange(*ActiveSession(), startSample, endSample);
    return results->GetMarkersInRange(channel, range.mStart, range.mEnd, first, last);
}

void ApiServer::GetAnalyzerMarker(std::uint32_t index, const Channel& channel, std::uint64_t marker, MarkerType& type,
                                  std::uint64_t& sample)
{
    type = MarkerType{};
    sample = 0;
    if (const auto results = ShareAnalyzerResults(index)) {
        results->GetMarker(channel, marker, type, sample);
        sample *= ActiveSession()->GetDigitalMultiplier();
    }
}

std::uint64_t ApiServer::GetNumAnalyzerMarkers(std::uint32_t index, const Channel& channel)
{
    const auto results = ShareAnalyzerResults(index);
    return results ? results->GetNumMarkers(channel) : 0;
}

std::vector<std::string> ApiServer::GetAnalyzerBubbleText(std::uint32_t index, std::uint64_t frame,
                                                          const Channel& channel, DisplayBase base,
                                                          std::uint64_t& startSample, std::uint64_t& endSample)
{
    CheckDigital(channel);
    startSample = endSample = 0;
    const auto results = ShareAnalyzerResults(index);
    if (!results)
        return {};

    const std::uint64_t factor = ActiveSession()->GetDigitalMultiplier();
    const Frame span = results->GetFrame(frame);
    startSample = span.mFirstSample * factor;
    endSample = span.mLastSample * factor;
    results->MakeBubbleText(frame, channel, base);
    return results->GetResultStrings();
}

std::vector<AnalyzerExportOption> ApiServer::GetAnalyzerExportOptions(std::uint32_t index)
{
    const AnalyzerSettings& settings = *ActiveAnalyzer(index).GetAnalyzerSettings();
    std::vector<AnalyzerExportOption> options(settings.GetExportOptionsCount());
    for (std::uint32_t i = 0; i < options.size(); ++i) {
        AnalyzerExportOption& option = options[i];
        settings.GetExportOption(i, option.mId, option.mName);
        option.mFileTypes.resize(settings.GetFileExtensionCount(option.mId));
        for (std::uint32_t j = 0; j < option.mFileTypes.size(); ++j)
            settings.GetFileExtension(option.mId, j, option.mFileTypes[j].first, option.mFileTypes[j].second);
    }
    return options;
}

bool ApiServer::StartAnalyzerExport(std::uint32_t index, std::uint32_t optionId, const std::string& path,
                                    DisplayBase base)
{
    const auto results = ShareAnalyzerResults(index);
    if (!results)
        return false;
    results->StartExportThread(path, base, optionId);
    mExportedResults[index] = results;
    return true;
}

double ApiServer::GetAnalyzerExportProgress(std::uint32_t index)
{
    const auto results = mExportedResults[index].lock();
    if (!results)
        return 1.0;
    // A cancel that found the export in the program's own writing did not wait for it. Once the write has returned,
    // the plug-in has its patience to stop, as it had at the cancel.
    if (results->IsExportStopping())
        CancelAnalyzerExport(index);
    return results->GetProgress();
}

AnalyzerExportState ApiServer::GetAnalyzerExportState(std::uint32_t index, std::string& error)
{
    // A restart cancels the export, and frees the results that it read.
    const auto results = mExportedResults[index].lock();
    const AnalyzerExportState state = results ? results->GetExportState() : AnalyzerExportState::Cancelled;
    error = state == AnalyzerExportState::Failed ? results->GetExportError() : std::string();
    return state;
}

void ApiServer::CancelAnalyzerExport(std::uint32_t index)
{
    const auto results = mExportedResults[index].lock();
    if (!results)
        return;
    results->CancelExport(AnalyzerResults::ExportWriteWait::None);
    // An export that was given up on is told of, and holds its plug-in back, as a decode would.
    const AnalyzerMap& analyzers = ActiveAnalyzers();
    if (const auto made = analyzers.find(index); made != analyzers.end() && made->second->ShareResults() == results)
        NoteIfLeftBehind(*made->second, AnalyzerManager::PluginNameOf(made->second),
                         AnalyzerManager::DescribeOrigin(made->second));
}
