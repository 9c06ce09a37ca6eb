#include "sdk/results/FrameOutline.h"

#include "acquisition/storage/ProportionalSearch.h"

#include <algorithm>
#include <limits>

namespace {

using Ticks = FrameOutline::Ticks;
using BlockEnds = StableArray<std::uint64_t>;
using TickArray = StableArray<Ticks>;

constexpr std::uint64_t kBlockFrames = FrameOutline::kBlockFrames;
static_assert(kChunkSize % kBlockFrames == 0, "a block must lie within one chunk");
constexpr std::uint64_t kLastTick = std::numeric_limits<std::uint16_t>::max();
// A search looks first at this many ticks on either side of where they would lie if traffic were even.
constexpr std::uint64_t kSpread = 8;

// The ticks of one block. A later sample never gets an earlier tick, so ticks that differ tell the samples' order.
class TickScale {
public:
    TickScale(const BlockEnds& ends, std::uint64_t block, std::uint64_t blockEnd)
        : mStart(block == 0 ? 0 : ends[block - 1]), mEnd(blockEnd),
          mTicksPerSample(kLastTick / (static_cast<double>(blockEnd - mStart) + 1))
    {
    }

    std::uint16_t operator()(std::uint64_t sample) const
    {
        return static_cast<std::uint16_t>(static_cast<double>(std::clamp(sample, mStart, mEnd) - mStart) *
                                          mTicksPerSample);
    }

private:
    std::uint64_t mStart;
    std::uint64_t mEnd;
    double mTicksPerSample;
};

// The search for one sample. It is made in two steps, so that two of them can wait for memory together.
class Search {
public:
    // The sample must not lie after the last of the blocks.
    Search(const BlockEnds& ends, std::uint64_t blocks, const TickArray& ticks, std::uint64_t sample)
    {
        const auto startOf = [&](std::uint64_t block) { return block == 0 ? 0 : ends[block - 1] + 1; };
        const std::uint64_t block = SearchInProportion(0, blocks, startOf(blocks), sample, startOf);
        mFirstFrame = block * kBlockFrames;
        mBlock = {&ticks[mFirstFrame], kBlockFrames};
        mTick = TickScale(ends, block, ends[block])(sample);
        // Traffic is mostly even within a block.
        const std::uint64_t guess = std::clamp(mTick * kBlockFrames / kLastTick, kSpread, kBlockFrames - kSpread);
        mLikely = mBlock.subspan(guess - kSpread, 2 * kSpread);
        __builtin_prefetch(&mLikely.front());
        __builtin_prefetch(&mLikely.back());
    }

    // The first frame that has this end at or after the sample, if the ticks can tell.
    std::optional<std::uint64_t> FirstFrom(std::uint16_t Ticks::*end) const
    {
        const bool isLikely = mLikely.front().*end < mTick && mTick <= mLikely.back().*end;
        const auto found = std::ranges::lower_bound(isLikely ? mLikely : mBlock, mTick, {}, end);
        if (found == mBlock.end() || (*found).*end == mTick)
            return std::nullopt;
        return mFirstFrame + static_cast<std::uint64_t>(found - mBlock.begin());
    }

private:
    std::uint64_t mFirstFrame;
    std::span<const Ticks> mBlock;
    std::span<const Ticks> mLikely;
    std::uint16_t mTick;
};

} // namespace

void FrameOutline::AddBlock(std::span<const Frame, kBlockFrames> frames)
{
    // No query goes further, and the sample after the block must still be a number.
    const std::uint64_t blockEnd = std::min<std::uint64_t>(frames.back().mLastSample, INT64_MAX);
    const TickScale tickOf(mBlockEnds, mBlockEnds.GetEnd(), blockEnd);
    for (const Frame& frame : frames)
        mTicks.PushBack({tickOf(frame.mFirstSample), tickOf(frame.mLastSample)});
    mBlockEnds.PushBack(blockEnd);
    mBlockCount.store(mBlockEnds.GetEnd(), std::memory_order_release);
}

std::optional<FrameOutline::Range> FrameOutline::FindRange(std::uint64_t start, std::uint64_t end) const
{
    const std::uint64_t blocks = mBlockCount.load(std::memory_order_acquire);
    if (blocks == 0 || mBlockEnds[blocks - 1] < std::max(start, end))
        return std::nullopt;

    // Traffic is mostly even over the whole capture as well, so the ticks are asked for in proportion before the
    // search through the block ends has found where they lie, and the two wait for memory together.
    const std::uint64_t frames = blocks * kBlockFrames;
    const double framesPerSample = static_cast<double>(frames) / (static_cast<double>(mBlockEnds[blocks - 1]) + 1);
    for (const std::uint64_t sample : {start, end}) {
        const auto guess = static_cast<std::uint64_t>(static_cast<double>(sample) * framesPerSample);
        for (const std::uint64_t frame : {guess - std::min(guess, kSpread), guess + kSpread})
            __builtin_prefetch(&mTicks[std::min(frame, frames - 1)]);
    }
    const Search fromStart(mBlockEnds, blocks, mTicks, start);
    const Search fromEnd(mBlockEnds, blocks, mTicks, end);
    const auto first = fromStart.FirstFrom(&Ticks::mLast);
    const auto second = fromEnd.FirstFrom(&Ticks::mFirst);
    if (!first || !second)
        return std::nullopt;
    return Range{*first, *second};
}
