#pragma once

#include "sdk/run/StoreCursor.h"

#include <vorsk/DecodeRun.h>

#include <deque>
#include <memory>
#include <mutex>

class CaptureFeed;

// A DecodeRun over a capture whose feed has begun.
class CaptureRun final : public DecodeRun {
public:
    CaptureRun(CaptureFeed& feed, AnalyzerResults& results) : mFeed(feed), mResults(results) {}

    std::uint32_t SampleRateHz() const override;
    // Any thread of the decode's: a plug-in may open its cursors from threads of its own while Decode runs.
    ChannelCursor& OpenChannel(const Channel& channel) override;

private:
    AnalyzerResults& Results() override { return mResults; }

    CaptureFeed& mFeed;
    AnalyzerResults& mResults;
    std::mutex mCursorsLock;
    std::deque<std::unique_ptr<StoreCursor>> mCursors;
};
