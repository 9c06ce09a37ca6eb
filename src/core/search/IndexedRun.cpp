#include "core/search/IndexedRun.h"

#include "foundation/StoppableSleep.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/Threads.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <ranges>
#include <utility>

namespace {

// Enough to make a transaction pay, and few enough that neither a search nor a stop waits noticeably for a batch.
constexpr std::uint64_t kRowsPerBatch = 2048;
constexpr std::chrono::milliseconds kIdleTime{20};

} // namespace

IndexedRun::IndexedRun(const Analyzer& analyzer, std::uint32_t rowsPerFrame, std::shared_ptr<SearchDB> database)
    : mAnalyzerName(analyzer.Name()), mResults(analyzer.ShareResults()), mRowsPerFrame(rowsPerFrame),
      mTable(std::move(database)),
      mInsertThread([this, &analyzer](const std::stop_token& stop) { BuildSearchStruct(analyzer, stop); })
{
}

void IndexedRun::Withdraw()
{
    mInsertThread = {};
}

IndexedRun::Progress IndexedRun::GetProgress() const
{
    const std::scoped_lock lock(mMutex);
    return mProgress;
}

std::uint64_t IndexedRun::FirstFrameFrom(std::uint64_t sample, std::uint64_t endFrame) const
{
    const auto frames = std::views::iota(std::uint64_t{0}, endFrame);
    return *std::ranges::partition_point(
        frames, [&](std::uint64_t frame) { return mResults->GetFrame(frame).mFirstSample < sample; });
}

void IndexedRun::BuildSearchStruct(const Analyzer& analyzer, const std::stop_token& stop)
{
    SetThreadName("BuildSearchStruct" + mAnalyzerName);
    ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::Lowest);
    try {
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
        // In this order: once the run has ended, the count is final.
        const bool hasEnded = analyzer.GetAnalyzerProgress() == 1.0;
        const std::uint64_t decoded = mResults->GetNumFrames();

        const std::uint64_t end = std::min(decoded, next + framesPerBatch);
        IndexFrames(next, end, stop);
        // A stop may have cut the batch short.
        if (stop.stop_requested())
            throw ThreadMustExitException();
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
    std::vector<ResultsTable::Row> rows;
    rows.reserve((end - first) * mRowsPerFrame);
    for (std::uint64_t frame = first; frame < end && !stop.stop_requested(); ++frame) {
        for (std::uint32_t ordinal = 0; ordinal < mRowsPerFrame; ++ordinal) {
            ResultsTable::Row& row = rows.emplace_back();
            for (std::size_t base = 0; base < row.size(); ++base)
                row[base] = mResults->BuildSearchData(frame, static_cast<DisplayBase>(base), ordinal);
        }
    }
    if (!rows.empty())
        mTable.Append(first * mRowsPerFrame, rows, stop);
}

void IndexedRun::Fail(const char* reason)
{
    const std::scoped_lock lock(mMutex);
    mProgress.mFailure = reason;
}
