#include "sdk/run/StoreCursor.h"

#include "acquisition/storage/BitCollection.h"
#include "foundation/ThreadMustExitException.h"
#include "sdk/run/CaptureFeed.h"

StoreCursor::StoreCursor(std::shared_ptr<const BitCollection> channel, CaptureFeed& feed)
    : ChannelCursor(feed.StopRequested()), mChannel(std::move(channel)), mFeed(feed)
{
    mSample = mFeed.FirstSample();
    if (!WaitForSample(mSample))
        throw ThreadMustExitException();
    mPosition = mSnapshot.GetSample(mSample);
    mIsHigh = mPosition.mBit != 0;
    mReadEnd = mSample + 1;
}

bool StoreCursor::WaitForSample(std::uint64_t sample)
{
    return mFeed.WaitUntil([&] {
        mSnapshot = mChannel->GetSnapshot();
        return sample < mSnapshot.mEndingSample;
    });
}

void StoreCursor::ReportProgress()
{
    mFeed.ReportReached(mReadEnd);
}

bool StoreCursor::ReadAhead()
{
    mFeed.ThrowIfStopped();
    if (mReadEnd == mSnapshot.mEndingSample) {
        if (!WaitForSample(mReadEnd))
            return false;
        // From the last sample read, so that an edge on the first new one is seen.
        mPosition = mSnapshot.GetSample(mReadEnd - 1);
    }

    std::size_t count = 0;
    while (count < mBatch.size() && mSnapshot.MoveToNextRun(mPosition))
        mBatch[count++] = mPosition.mSample;
    mEdges = std::span(mBatch).first(count);
    mReadEnd = count == mBatch.size() ? mBatch.back() + 1 : mSnapshot.mEndingSample;
    return true;
}
