#pragma once

#include "core/search/MatchList.h"
#include "core/search/SearchMatch.h"
#include "core/search/SearchRequest.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

class IndexedRun;

// By analyzer index.
using IndexedRuns = std::map<std::uint32_t, std::shared_ptr<IndexedRun>>;

// A protocol search and what it has found so far. A thread of its own looks at each indexed row once, follows the
// indexing, and ends when no more can come.
//
// It may be read from any thread, without waiting for the database, and stays readable after its session is deleted.
class SearchQuery {
public:
    struct Status {
        std::uint64_t mMatchCount = 0;
        // Of all the analyzers searched.
        std::uint64_t mDecodedFrames = 0;
        std::uint64_t mIndexedFrames = 0;
        bool mIsDecoded = false;
        bool mIsIndexComplete = false;
        // Every match has been found.
        bool mIsComplete = false;
        // Why not every match will be found; empty while all is well.
        std::string mFailure = {};
    };

    // `runs` are those to search, and the request names each. `multiplier` is capture samples per analyzer sample.
    SearchQuery(SearchRequest request, IndexedRuns runs, std::uint32_t multiplier);

    bool Answers(const SearchRequest& request, const IndexedRuns& runs) const;

    Status GetStatus() const;

    // Up to `limit` matches from `offset` on, ordered by start sample, analyzer, bubble channel and frame.
    std::vector<SearchMatch> GetMatches(std::uint64_t offset, std::uint64_t limit) const;

    // For the index of a match.
    const std::string& GetAnalyzerName(std::uint32_t analyzerIndex) const;

private:
    void UpdateResultView(const std::stop_token& stop);
    void FollowIndexing(const std::stop_token& stop);
    // Searches some of the frames [next, indexedFrames) of a run, and returns the frame to go on with.
    std::uint64_t SearchSome(std::size_t run, std::uint64_t next, std::uint64_t indexedFrames,
                             const std::stop_token& stop);
    const IndexedRuns::value_type& RunAt(std::size_t position) const;

    const SearchRequest mRequest;
    const IndexedRuns mRuns;
    const std::uint32_t mMultiplier;

    mutable std::mutex mMutex;
    MatchList mMatches;
    bool mIsComplete = false;
    std::string mFailure;

    std::jthread mSearchThread;
};
