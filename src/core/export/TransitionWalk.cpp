#include "core/export/TransitionWalk.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>
#include <utility>

// The channels are merged a window of samples at a time: each marks its changes in a table, which is then read in
// order. That is about twice as fast as asking all channels at every step which of them comes next. A window begins at
// a change, so idle stretches cost nothing.

namespace {
constexpr std::size_t kWindowSize = 8192;
constexpr std::size_t kWordBits = 64;
} // namespace

TransitionWalk::TransitionWalk(const ExportSource& source)
    : mWindowStart(source.mSpan.mStart), mEnd(source.mSpan.mEnd), mChangesAt(kWindowSize),
      mHasChanges(kWindowSize / kWordBits), mSteps(kWindowSize + 1)
{
    for (const ExportChannel& channel : source.mChannels) {
        mChannels.push_back(channel.mSamples->Find(mWindowStart));
        // The first step flips every channel, and so arrives at the true levels.
        mLevels |= std::uint64_t{mChannels.back().mBit == 0} << (mChannels.size() - 1);
    }
}

void TransitionWalk::StartOver(const ExportSpan& span)
{
    mWindowStart = span.mStart;
    mEnd = span.mEnd;
    mStep = mStepCount = 0;
    mLevels = 0;
    for (std::size_t position = 0; position < mChannels.size(); ++position) {
        mChannels[position].MoveToSample(mWindowStart);
        mLevels |= std::uint64_t{mChannels[position].mBit == 0} << position;
    }
}

bool TransitionWalk::ReadWindow()
{
    if (mWindowStart >= mEnd)
        return false;

    const std::uint64_t windowEnd = std::min(mWindowStart + kWindowSize, mEnd);
    std::uint64_t nextChange = mEnd;
    for (std::size_t position = 0; position < mChannels.size(); ++position)
        nextChange = std::min(nextChange, MarkChanges(position, windowEnd));

    CollectSteps();
    mSteps[mStepCount].mSample = nextChange < mEnd ? nextChange : mEnd + 1;
    mStep = 0;
    mWindowStart = nextChange;
    return true;
}

// Returns the channel's first change beyond the window.
std::uint64_t TransitionWalk::MarkChanges(std::size_t position, std::uint64_t windowEnd)
{
    // Worked on in locals: the tables hold words of the same type as the iterator's fields, so every mark would
    // otherwise make the next step wait for the iterator to be stored and read again.
    BitCollection::transition_iterator channel = std::move(mChannels[position]);
    const std::uint64_t windowStart = mWindowStart;
    const std::uint64_t bit = std::uint64_t{1} << position;
    std::uint64_t* const changesAt = mChangesAt.data();
    std::uint64_t* const hasChanges = mHasChanges.data();
    for (; channel.GetSampleNumber() < windowEnd; ++channel) {
        // A channel that is slower than the time base finds the sample before the span's start.
        const std::uint64_t offset = std::max(channel.GetSampleNumber(), windowStart) - windowStart;
        changesAt[offset] |= bit;
        hasChanges[offset / kWordBits] |= std::uint64_t{1} << offset % kWordBits;
    }
    const std::uint64_t nextChange = channel.GetSampleNumber();
    mChannels[position] = std::move(channel);
    return nextChange;
}

// Leaves the tables clear for the next window.
void TransitionWalk::CollectSteps()
{
    // Listed without a branch, because in sparse traffic the processor cannot foresee which words are empty.
    std::array<std::size_t, kWindowSize / kWordBits> marked;
    std::size_t markedCount = 0;
    for (std::size_t word = 0; word < marked.size(); ++word) {
        marked[markedCount] = word;
        markedCount += mHasChanges[word] != 0;
    }

    std::size_t count = 0;
    for (const std::size_t word : std::span(marked).first(markedCount)) {
        for (std::uint64_t rest = std::exchange(mHasChanges[word], 0); rest != 0; rest &= rest - 1) {
            const std::size_t offset = word * kWordBits + static_cast<std::size_t>(std::countr_zero(rest));
            mSteps[count++] = {mWindowStart + offset, std::exchange(mChangesAt[offset], 0)};
        }
    }
    mStepCount = count;
}
