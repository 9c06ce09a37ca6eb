#pragma once

#include "core/search/SearchQuery.h"
#include "core/search/SearchRequest.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <vector>

class Analyzer;
class Capture;
class ResultsTable;
class SearchDB;

// The protocol search of one session: it has the runs of the session's analyzers indexed, and keeps the latest query,
// so that a tab comes back with its matches. GUI thread only.
class AnalyzerSearch {
public:
    AnalyzerSearch(const Capture& capture, std::uint32_t sessionId, std::shared_ptr<SearchDB> database);
    ~AnalyzerSearch();

    // Starts indexing the run that the analyzer has just begun. One that is no Analyzer2 is left out.
    void AddAnalyzer(const Analyzer& analyzer, std::uint32_t index);
    // Call it before the run is stopped, or it would pass for complete. Harmless for an analyzer that is not indexed.
    void RemoveAnalyzer(std::uint32_t index);

    // As ApiInterface::GetAnalyzerSearchResults.
    std::shared_ptr<const SearchQuery> Search(const SearchRequest& request);

private:
    const std::shared_ptr<ResultsTable> mTable;
    const std::vector<Channel> mChannels;
    const std::uint32_t mMultiplier;
    IndexedRuns mRuns;
    std::shared_ptr<const SearchQuery> mQuery;
};
