#include "core/search/SearchQuery.h"

#include "core/search/IndexedRun.h"
#include "foundation/StoppableSleep.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"

#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <iterator>
#include <utility>

namespace {

// A millisecond or two of scanning. Matches are published, and a stop is noticed, that often.
constexpr std::uint64_t kRowsPerScan = 8192;
constexpr std::chrono::milliseconds kIdleTime{50};

std::vector<const IndexedRun*> InIndexOrder(const IndexedRuns& runs)
{
    std::vector<const IndexedRun*> list;
    for (const auto& [index, run] : runs)
        list.push_back(run.get());
    return list;
}

// The analyzer samples [first, second) that lie within the bounds.
std::pair<std::uint64_t, std::uint64_t> ToAnalyzerSamples(const SearchRequest::Bounds& bounds, std::uint32_t multiplier)
{
    const auto [low, high] = std::minmax(bounds.mOne, bounds.mOther);
    if (high < 0)
        return {0, 0};
    const auto first = static_cast<std::uint64_t>(std::max<std::int64_t>(low, 0));
    return {(first + multiplier - 1) / multiplier, static_cast<std::uint64_t>(high) / multiplier + 1};
}

} // namespace

SearchQuery::SearchQuery(SearchRequest request, IndexedRuns runs, std::uint32_t multiplier)
    : mRequest(std::move(request)), mRuns(std::move(runs)), mMultiplier(multiplier), mMatches(InIndexOrder(mRuns))
{
    try {
        mSearchThread =
            StartThread("UpdateResultView", [this](const std::stop_token& stop) { UpdateResultView(stop); });
    } catch (const ThreadStartError& error) {
        mFailure = error.what();
    }
}

// One that could not start is asked again.
bool SearchQuery::Answers(const SearchRequest& request, const IndexedRuns& runs) const
{
    return request == mRequest && runs == mRuns && mSearchThread.joinable();
}

SearchQuery::Status SearchQuery::GetStatus() const
{
    Status status;
    {
        // These come first, so that a complete search is never reported with an incomplete index.
        const std::scoped_lock lock(mMutex);
        status.mMatchCount = mMatches.Count();
        status.mIsComplete = mIsComplete;
        status.mFailure = mFailure;
    }

    status.mIsDecoded = status.mIsIndexComplete = true;
    for (const auto& [index, run] : mRuns) {
        const IndexedRun::Progress progress = run->GetIndexingProgress();
        status.mIndexedFrames += progress.mIndexedFrames;
        status.mDecodedFrames += run->GetResults().GetNumFrames();
        status.mIsDecoded = status.mIsDecoded && progress.mIsDecoded;
        status.mIsIndexComplete = status.mIsIndexComplete && progress.mIsComplete;
    }
    return status;
}

std::vector<SearchMatch> SearchQuery::GetMatches(std::uint64_t offset, std::uint64_t limit) const
{
    std::unique_lock lock(mMutex);
    const std::vector<MatchList::Entry> entries = mMatches.Read(offset, limit);
    lock.unlock();

    // The analyzer gives the same text that it gave the database, without anybody having to wait for a turn there.
    std::vector<SearchMatch> matches;
    matches.reserve(entries.size());
    for (const MatchList::Entry& entry : entries) {
        const auto& [index, run] = RunAt(entry.mRun);
        const AnalyzerResults& results = run->GetResults();
        const Frame frame = results.GetFrame(entry.mFrame);
        matches.push_back({index, entry.mFrame, frame.mFirstSample * mMultiplier, frame.mLastSample * mMultiplier,
                           results.BuildSearchData(entry.mFrame, mRequest.mAnalyzers.at(index), entry.mOrdinal)});
    }
    return matches;
}

const std::string& SearchQuery::GetAnalyzerName(std::uint32_t analyzerIndex) const
{
    return mRuns.at(analyzerIndex)->GetAnalyzerName();
}

const IndexedRuns::value_type& SearchQuery::RunAt(std::size_t position) const
{
    return *std::next(mRuns.begin(), static_cast<std::ptrdiff_t>(position));
}

void SearchQuery::UpdateResultView(const std::stop_token& stop)
{
    SetThreadName("UpdateResultView");
    try {
        FollowIndexing(stop);
    } catch (const ThreadMustExitException&) {
        // Only the destructor stops the thread, so nobody is left to tell.
    } catch (const std::exception& error) {
        const std::scoped_lock lock(mMutex);
        mFailure = error.what();
    }
    if (stop.stop_requested())
        VORSK_LOG("ProtocolSearch::UpdateResultView()  Thread Stops");
}

void SearchQuery::FollowIndexing(const std::stop_token& stop)
{
    std::vector<std::uint64_t> nextFrames(mRuns.size());
    while (!stop.stop_requested()) {
        bool hasCaughtUp = true;
        bool mayGrow = false;
        std::string failure;
        for (std::size_t run = 0; run < mRuns.size() && !stop.stop_requested(); ++run) {
            const IndexedRun::Progress progress = RunAt(run).second->GetIndexingProgress();
            nextFrames[run] = SearchSome(run, nextFrames[run], progress.mIndexedFrames, stop);
            hasCaughtUp = hasCaughtUp && nextFrames[run] == progress.mIndexedFrames;
            if (!progress.mFailure.empty())
                failure = progress.mFailure;
            else if (!progress.mIsComplete)
                mayGrow = true;
        }

        if (hasCaughtUp && !mayGrow) {
            const std::scoped_lock lock(mMutex);
            mIsComplete = failure.empty();
            mFailure = failure;
            return;
        }
        if (hasCaughtUp)
            SleepUntil(std::chrono::steady_clock::now() + kIdleTime, stop);
    }
}

std::uint64_t SearchQuery::SearchSome(std::size_t run, std::uint64_t next, std::uint64_t indexedFrames,
                                      const std::stop_token& stop)
{
    const auto& [index, source] = RunAt(run);
    std::uint64_t last = indexedFrames;
    if (mRequest.mBounds && next != indexedFrames) {
        const auto [firstSample, endSample] = ToAnalyzerSamples(*mRequest.mBounds, mMultiplier);
        next = std::max(next, source->FirstFrameFrom(firstSample, indexedFrames));
        last = source->FirstFrameFrom(endSample, indexedFrames);
    }

    const std::uint64_t rowsPerFrame = source->GetRowsPerFrame();
    if (next >= last || rowsPerFrame == 0)
        return indexedFrames;

    const std::uint64_t end = std::min(last, next + kRowsPerScan / rowsPerFrame);
    const std::vector<std::uint64_t> rows =
        source->FindRows(mRequest.mText, mRequest.mAnalyzers.at(index), next * rowsPerFrame, end * rowsPerFrame, stop);
    const std::scoped_lock lock(mMutex);
    mMatches.Append(run, rows);
    return end;
}
