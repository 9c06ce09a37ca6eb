#pragma once

#include "acquisition/storage/BitCollection.h"
#include "core/measurement/EdgeSummary.h"

#include <cstdint>
#include <map>

// Sums up the edges of any range of one channel, as it was when the meter was made.
//
// The channel is cut into about a thousand blocks, and a block that was walked once is remembered. So only the first
// look at a long range takes time; dragging one of its ends walks no more than the blocks in which the ends lie.
class RangeMeter {
public:
    // The iterator may stand anywhere in the channel.
    explicit RangeMeter(BitCollection::transition_iterator position);

    // Whether the iterator reaches the same samples as the meter.
    bool Covers(const BitCollection::transition_iterator& position) const;

    // The nearest position from the first sample to the end, which is one past the last sample. The two operations
    // below take only such positions.
    std::uint64_t Clamp(std::int64_t sample) const;

    int GetLevel(std::uint64_t sample);
    // Edges at both ends count.
    EdgeSummary Summarize(std::uint64_t first, std::uint64_t last);

private:
    // The edges in (after, last].
    EdgeSummary Walk(std::uint64_t after, std::uint64_t last);

    BitCollection::transition_iterator mPosition;
    std::uint64_t mBeginning;
    std::uint64_t mEnding;
    std::uint64_t mBlockLength;
    // Block n holds the edges in (n * length, (n + 1) * length].
    std::map<std::uint64_t, EdgeSummary> mBlocks;
};
