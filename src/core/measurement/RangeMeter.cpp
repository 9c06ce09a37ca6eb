#include "core/measurement/RangeMeter.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {
constexpr std::size_t kBatchSize = 1024;
} // namespace

RangeMeter::RangeMeter(BitCollection::transition_iterator position, std::uint64_t stretchEdges)
    : mPosition(std::move(position)), mBeginning(mPosition.GetBeginningSample()), mEnding(mPosition.GetEndingSample()),
      mStretchEdges(stretchEdges)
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

std::optional<EdgeSummary> RangeMeter::Summarize(std::uint64_t first, std::uint64_t last)
{
    EdgeSummary summary;
    int newStretches = 0;
    std::uint64_t after = first > mBeginning ? first - 1 : first;
    for (auto next = mStretches.upper_bound(after); after < last; ++next) {
        if (next == mStretches.end() || next->second.mAfter > after) {
            if (++newStretches > kNewStretchesPerCall)
                return std::nullopt;
            // It goes on past `last`, or every step of a drag would leave a tiny stretch behind.
            const std::uint64_t limit = next == mStretches.end() ? mEnding : next->second.mAfter;
            const EdgeSummary edges = Walk(after, limit);
            const std::uint64_t end = edges.mEdgeCount == mStretchEdges ? edges.mLastEdge : limit;
            next = mStretches.emplace_hint(next, end, Stretch{after, edges});
        }
        const auto& [end, stretch] = *next;
        const bool isWhole = stretch.mAfter == after && end <= last;
        summary.Append(isWhole ? stretch.mEdges : Walk(after, std::min(end, last)));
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
        const std::uint64_t room = std::min<std::uint64_t>(kBatchSize, mStretchEdges - summary.mEdgeCount);
        for (count = 0; count < room && position.GetRunEndSample() <= lastPossibleEdge; ++position)
            edges[count++] = position.GetRunEndSample();
        summary.Append(SummarizeEdges(std::span(edges).first(count), levelAfterFirstEdge));
    }
    return summary;
}
