#pragma once

#include "support/core/CoreFixture.h"

#include <vorsk/Frame.h>

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

// A capture without edges for analyzers that are given their frames. Their texts read "'A' on 2", with one line for a
// frame in a capture of three channels and a second, "'A' on 5", in one of six.
HandMadeCapture QuietCapture(std::size_t channelCount = 3);

// Frames of five samples, `spacing` apart, whose values count through the bytes.
std::vector<Frame> CountingFrames(std::uint64_t count, std::uint64_t firstSample = 0, std::uint64_t spacing = 10);

// Lets a test set the pace of a decode. A run cannot be stopped while it waits here, so the gate opens as it goes.
class FrameGate {
public:
    ~FrameGate() { Open(); }

    void LetThrough(std::uint64_t totalFrames) { *mLimit = totalFrames; }
    void Open() { LetThrough(std::numeric_limits<std::uint64_t>::max()); }
    std::shared_ptr<const std::atomic<std::uint64_t>> GetLimit() const { return mLimit; }

private:
    std::shared_ptr<std::atomic<std::uint64_t>> mLimit = std::make_shared<std::atomic<std::uint64_t>>(0);
};

// Adds and starts an analyzer named "Scripted" whose every run decodes just these frames, and returns its index.
std::uint32_t AddAnalyzerOfFrames(ApiServer& api, std::vector<Frame> frames, const FrameGate* gate = nullptr);
