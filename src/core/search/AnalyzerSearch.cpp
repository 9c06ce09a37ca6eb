#include "core/search/AnalyzerSearch.h"

#include "acquisition/capture/Capture.h"
#include "core/search/IndexedRun.h"
#include "core/search/ResultsTable.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <utility>

AnalyzerSearch::AnalyzerSearch(const Capture& capture, std::uint32_t sessionId, std::shared_ptr<SearchDB> database)
    : mTable(std::make_shared<ResultsTable>(std::move(database), sessionId)),
      mChannels(capture.mCaptureSettings.GetDigitalChannels()), mMultiplier(capture.GetDigitalMultiplier())
{
}

// A query that somebody else still holds keeps its runs, whose threads must not go on with the session's analyzers.
AnalyzerSearch::~AnalyzerSearch()
{
    for (const auto& [index, run] : mRuns)
        run->Withdraw();
}

void AnalyzerSearch::AddAnalyzer(const Analyzer& analyzer, std::uint32_t index)
{
    if (!dynamic_cast<const Analyzer2*>(&analyzer))
        return;
    const std::shared_ptr<const AnalyzerResults> results = analyzer.ShareResults();
    const auto rowsPerFrame = static_cast<std::uint32_t>(std::ranges::count_if(
        mChannels, [&](const Channel& channel) { return results->DoBubblesAppearOnChannel(channel); }));

    RemoveAnalyzer(index);
    mRuns[index] = std::make_shared<IndexedRun>(analyzer, index, rowsPerFrame, mTable);
}

void AnalyzerSearch::RemoveAnalyzer(std::uint32_t index)
{
    if (const auto node = mRuns.extract(index)) {
        node.mapped()->Withdraw();
        mQuery.reset();
    }
}

std::shared_ptr<const SearchQuery> AnalyzerSearch::Search(const SearchRequest& request)
{
    IndexedRuns runs = mRuns;
    std::erase_if(runs, [&](const auto& run) { return !request.mAnalyzers.contains(run.first); });

    if (runs.empty())
        mQuery.reset();
    else if (!mQuery || !mQuery->Answers(request, runs))
        mQuery = std::make_shared<SearchQuery>(request, std::move(runs), mMultiplier);
    return mQuery;
}
