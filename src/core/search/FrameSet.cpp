#include "core/search/FrameSet.h"

#include <algorithm>
#include <bit>
#include <iterator>

namespace {
constexpr std::uint64_t kFramesPerBlock = 64;
}

void FrameSet::Append(std::uint64_t frame)
{
    if (mBlocks.empty() || frame - mBlocks.back().mFirstFrame >= kFramesPerBlock)
        mBlocks.push_back({frame, Count(), 0});
    mBlocks.back().mBits |= std::uint64_t{1} << (frame - mBlocks.back().mFirstFrame);
}

std::uint64_t FrameSet::Count() const
{
    return mBlocks.empty() ? 0 : mBlocks.back().mCountBelow + std::popcount(mBlocks.back().mBits);
}

std::uint64_t FrameSet::CountBelow(std::uint64_t frame) const
{
    const auto above = std::ranges::lower_bound(mBlocks, frame, {}, &Block::mFirstFrame);
    if (above == mBlocks.begin())
        return 0;
    const Block& block = *std::prev(above);
    const std::uint64_t framesBelow = std::min(frame - block.mFirstFrame, kFramesPerBlock);
    return block.mCountBelow + std::popcount(block.mBits << (kFramesPerBlock - framesBelow));
}

std::uint64_t FrameSet::At(std::uint64_t position) const
{
    const Block& block = *std::prev(std::ranges::upper_bound(mBlocks, position, {}, &Block::mCountBelow));
    std::uint64_t bits = block.mBits;
    for (std::uint64_t skipped = block.mCountBelow; skipped < position; ++skipped)
        bits &= bits - 1;
    return block.mFirstFrame + std::countr_zero(bits);
}
