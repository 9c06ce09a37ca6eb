#include "sdk/run/CaptureRun.h"

#include "sdk/run/CaptureFeed.h"

std::uint32_t CaptureRun::SampleRateHz() const
{
    return mFeed.SampleRateHz();
}

ChannelCursor& CaptureRun::OpenChannel(const Channel& channel)
{
    return mCursors.emplace_back(mFeed.FindChannel(channel), mFeed);
}
