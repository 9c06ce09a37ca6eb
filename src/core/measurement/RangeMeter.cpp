#include "core/measurement/RangeMeter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::uint64_t kBlockCount = 1024;
constexpr std::size_t kBatchSize = 1024;
} // namespace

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

    // Decoding a batch and then summing it up is faster than doing both in one loop, which runs out of registers.
    EdgeSummary summary;
    std::array<std::uint64_t, kBatchSize> edges;
    for (std::size_t count = kBatchSize; count == kBatchSize;) {
        const int levelAfterFirstEdge = 1 - position.mBit;
        for (count = 0; count < kBatchSize && position.GetRunEndSample() <= lastPossibleEdge; ++position)
            edges[count++] = position.GetRunEndSample();
        summary.Append(SummarizeEdges(std::span(edges).first(count), levelAfterFirstEdge));
    }
    return summary;
}
