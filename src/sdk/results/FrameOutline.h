#pragma once

#include "sdk/results/StableArray.h"

#include <vorsk/Frame.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <span>

// Where the frames lie, rounded so that it takes a tenth of their memory. A look at a far place among millions of
// frames waits long for memory; the outline is small enough to answer most range queries much sooner.
//
// One thread adds while any number search, without a lock.
class FrameOutline {
public:
    static constexpr std::uint64_t kBlockFrames = 512;

    // The next kBlockFrames frames, in time order.
    void AddBlock(std::span<const Frame, kBlockFrames> frames);

    struct Range {
        std::uint64_t mFirst;
        std::uint64_t mSecond;
    };
    // The indexes [first, second) of the frames that touch the samples [start, end). Nothing where the outline does not
    // reach yet, or is too rough to tell.
    std::optional<Range> FindRange(std::uint64_t start, std::uint64_t end) const;

    // The two ends of a frame, as shares of the time from the end of the previous block to the end of its own.
    struct Ticks {
        std::uint16_t mFirst;
        std::uint16_t mLast;
    };

private:
    StableArray<Ticks> mTicks;
    StableArray<std::uint64_t> mBlockEnds; // The last sample of each block.
    // Readers go by this, so it is published after the blocks that it counts.
    std::atomic<std::uint64_t> mBlockCount = 0;
};
