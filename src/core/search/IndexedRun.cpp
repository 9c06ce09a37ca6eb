#include "core/search/IndexedRun.h"

#include "core/search/ResultsTable.h"
#include "foundation/StoppableSleep.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "sdk/PluginGuard.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <numeric>
#include <utility>

namespace {

// Enough to make a transaction pay, and few enough that neither a search nor a stop waits noticeably for a batch.
constexpr std::uint64_t kRowsPerBatch = 2048;
constexpr std::chrono::milliseconds kIdleTime{20};

void ExitIfStopped(const std::stop_token& stop)
{
    if (stop.stop_requested())
        throw ThreadMustExitException();
}

} // namespace

IndexedRun::IndexedRun(const Analyzer& analyzer, std::uint32_t analyzerIndex, std::uint32_t rowsPerFrame,
                       std::shared_ptr<ResultsTable> table)
    : mAnalyzerName(NameOf(analyzer)), mResults(analyzer.ShareResults()), mRowsPerFrame(rowsPerFrame),
      mAnalyzerIndex(analyzerIndex), mTable(std::move(table)), mFirstKey(mTable->ReserveKeys())
{
    try {
        mInsertThread =
            StartThread("BuildSearchStruct" + mAnalyzerName,
                        [this, &analyzer](const std::stop_token& stop) { BuildSearchStruct(analyzer, stop); });
    } catch (const ThreadStartError& error) {
        Fail(error.what());
    }
}

IndexedRun::~IndexedRun()
{
    Withdraw();
    mTable->mDatabase->DeleteResultsDataForAnalyzer(mTable->mSessionId,
                                                    {mFirstKey, mFirstKey + mProgress.mIndexedFrames * mRowsPerFrame});
}

void IndexedRun::Withdraw()
{
    mInsertThread = {};
}

IndexedRun::Progress IndexedRun::GetIndexingProgress() const
{
    const std::scoped_lock lock(mMutex);
    return mProgress;
}

std::uint64_t IndexedRun::FirstFrameFrom(std::uint64_t sample, std::uint64_t endFrame) const
{
    std::uint64_t first = 0;
    while (first < endFrame) {
        const std::uint64_t middle = first + (endFrame - first) / 2;
        if (mResults->GetFrame(middle).mFirstSample < sample)
            first = middle + 1;
        else
            endFrame = middle;
    }
    return first;
}

std::vector<std::uint64_t> IndexedRun::FindRows(const std::string& text, DisplayBase base, std::uint64_t first,
                                                std::uint64_t end, const std::stop_token& stop) const
{
    // Every text contains the empty one.
    if (text.empty()) {
        std::vector<std::uint64_t> rows(end - first);
        std::iota(rows.begin(), rows.end(), first);
        return rows;
    }

    std::vector<std::uint64_t> rows =
        mTable->mDatabase->FindRows(mTable->mSessionId, {mFirstKey + first, mFirstKey + end}, text, base, stop);
    for (std::uint64_t& row : rows)
        row -= mFirstKey;
    return rows;
}

void IndexedRun::BuildSearchStruct(const Analyzer& analyzer, const std::stop_token& stop)
{
    SetThreadName("BuildSearchStruct" + mAnalyzerName);
    ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::Lowest);
    try {
        mTable->mDatabase->CreateResultsTable(mTable->mSessionId, stop);
        FollowRun(analyzer, stop);
    } catch (const ThreadMustExitException&) {
        Fail("An analyzer was restarted or removed.");
    } catch (const std::exception& error) {
        // A full disk costs the search, never the capture.
        Fail(error.what());
    }
}

void IndexedRun::FollowRun(const Analyzer& analyzer, const std::stop_token& stop)
{
    const std::uint64_t framesPerBatch = kRowsPerBatch / std::max(mRowsPerFrame, 1u);
    for (std::uint64_t next = 0;;) {
        ExitIfStopped(stop);
        // In this order: once the run has ended, the count is final.
        const bool hasEnded = analyzer.GetAnalyzerProgress() == 1.0;
        const std::uint64_t decoded = mResults->GetNumFrames();

        const std::uint64_t end = std::min(decoded, next + framesPerBatch);
        IndexFrames(next, end, stop);
        next = end;
        {
            const std::scoped_lock lock(mMutex);
            mProgress.mIndexedFrames = next;
            mProgress.mIsDecoded = hasEnded;
            mProgress.mIsComplete = hasEnded && next == decoded;
            if (mProgress.mIsComplete)
                return;
        }

        if (next == decoded)
            SleepUntil(std::chrono::steady_clock::now() + kIdleTime, stop);
    }
}

// The texts are made before the database is asked for, so several analyzers make theirs at the same time.
void IndexedRun::IndexFrames(std::uint64_t first, std::uint64_t end, const std::stop_token& stop)
{
    std::vector<SearchDB::Row> rows;
    rows.reserve((end - first) * mRowsPerFrame);
    for (std::uint64_t frame = first; frame < end; ++frame) {
        ExitIfStopped(stop);
        const std::uint64_t start = mResults->GetFrame(frame).mFirstSample;
        for (std::uint32_t ordinal = 0; ordinal < mRowsPerFrame; ++ordinal) {
            rows.push_back({mFirstKey + frame * mRowsPerFrame + ordinal, start, frame, mAnalyzerIndex});
            for (int base = 0; base < kDisplayBaseCount; ++base)
                rows.back().mTexts[base] = mResults->BuildSearchData(frame, static_cast<DisplayBase>(base), ordinal);
        }
    }
    if (!rows.empty())
        mTable->mDatabase->InsertData(mTable->mSessionId, rows, stop);
}

void IndexedRun::Fail(const char* reason)
{
    const std::scoped_lock lock(mMutex);
    mProgress.mFailure = reason;
}
