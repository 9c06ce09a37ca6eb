#include "core/measurement/RangeMeter.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uint64_t kBlockCount = 1024;
}

RangeMeter::RangeMeter(BitCollection::transition_iterator position)
    : mPosition(std::move(position)), mBeginning(mPosition.GetBeginningSample()), mEnding(mPosition.GetEndingSample()),
      mBlockLength((mEnding - mBeginning) / kBlockCount + 1)
{
}

bool RangeMeter::Covers(const BitCollection::transition_iterator& position) const
{
    return position.GetBeginningSample() == mBeginning && position.GetEndingSample() == mEnding;
}

std::uint64_t RangeMeter::Clamp(std::int64_t sample) const
{
    return sample < 0 ? mBeginning : std::clamp(static_cast<std::uint64_t>(sample), mBeginning, mEnding);
}

int RangeMeter::GetLevel(std::uint64_t sample)
{
    mPosition.MoveToSample(std::min(sample, mEnding - 1));
    return mPosition.mBit;
}

EdgeSummary RangeMeter::Summarize(std::uint64_t first, std::uint64_t last)
{
    EdgeSummary summary;
    for (std::uint64_t after = first > mBeginning ? first - 1 : first; after < last;) {
        const std::uint64_t block = after / mBlockLength;
        const std::uint64_t end = std::min(last, (block + 1) * mBlockLength);
        if (end - after == mBlockLength) {
            const auto [entry, isNew] = mBlocks.try_emplace(block);
            if (isNew)
                entry->second = Walk(after, end);
            summary.Append(entry->second);
        } else {
            summary.Append(Walk(after, end));
        }
        after = end;
    }
    return summary;
}

EdgeSummary RangeMeter::Walk(std::uint64_t after, std::uint64_t last)
{
    mPosition.MoveToSample(after);
    // A local copy can live in registers.
    BitCollection::transition_iterator position = mPosition;
    const std::uint64_t lastPossibleEdge = std::min(last, mEnding - 1);
    if (position.GetRunEndSample() > lastPossibleEdge)
        return {};

    ++position;
    EdgeSummary summary;
    summary.mLevelAfterFirstEdge = position.mBit;
    summary.mFirstEdge = position.GetSampleNumber();

    // The levels alternate, so the loop never asks for one: it exchanges the two tallies after each pulse.
    PulseWidths ofThisLevel;
    PulseWidths ofOtherLevel;
    std::uint64_t edge = summary.mFirstEdge;
    std::uint64_t width = 0;
    for (std::uint64_t next; (next = position.GetRunEndSample()) <= lastPossibleEdge; ++position) {
        width = next - edge;
        edge = next;
        ofThisLevel.Add(width);
        std::swap(ofThisLevel, ofOtherLevel);
    }

    summary.mEdgeCount = 1 + ofThisLevel.mCount + ofOtherLevel.mCount;
    summary.mLastEdge = edge;
    summary.mLastPulseWidth = width;
    summary.mPulses[position.mBit] = ofThisLevel;
    summary.mPulses[1 - position.mBit] = ofOtherLevel;
    return summary;
}
