#pragma once

#include "sdk/run/StoreCursor.h"

#include <vorsk/DecodeRun.h>

#include <deque>

class CaptureFeed;

// A DecodeRun over a capture whose feed has begun.
class CaptureRun final : public DecodeRun {
public:
    CaptureRun(CaptureFeed& feed, AnalyzerResults& results) : mFeed(feed), mResults(results) {}

    std::uint32_t SampleRateHz() const override;
    ChannelCursor& OpenChannel(const Channel& channel) override;

private:
    AnalyzerResults& Results() override { return mResults; }

    CaptureFeed& mFeed;
    AnalyzerResults& mResults;
    std::deque<StoreCursor> mCursors;
};
