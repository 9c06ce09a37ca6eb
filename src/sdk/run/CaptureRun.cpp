#include "sdk/run/CaptureRun.h"

#include "acquisition/storage/MemoryGuard.h"
#include "foundation/ThreadMustExitException.h"
#include "sdk/run/CaptureFeed.h"

std::uint32_t CaptureRun::SampleRateHz() const
{
    return mFeed.SampleRateHz();
}

ChannelCursor& CaptureRun::OpenChannel(const Channel& channel)
{
    // Before anything else, as the cursors' own calls do: a decode that swallows its stop and opens cursors without
    // end, from however many threads, then takes no memory and touches nothing that the run shares.
    if (mFeed.StopRequested().load(std::memory_order_relaxed))
        throw ThreadMustExitException();
    // Each cursor keeps a batch of edges, and a decode may open them without end as it may add frames.
    MemoryGuard::Instance().Require(sizeof(StoreCursor));
    auto cursor = std::make_unique<StoreCursor>(mFeed.FindChannel(channel), mFeed);
    const std::lock_guard lock(mCursorsLock);
    return *mCursors.emplace_back(std::move(cursor));
}
