#pragma once

#include "acquisition/storage/BitCollection.h"
#include "core/measurement/EdgeSummary.h"

#include <cstdint>
#include <map>
#include <optional>

// Sums up the edges of any range of one channel, as it was when the meter was made.
//
// It remembers each stretch of edges that it has walked. So a long range can be measured a little at a time, and
// dragging one of its ends walks no more than the stretches in which the ends lie.
class RangeMeter {
public:
    static constexpr std::uint64_t kStretchEdges = 1 << 17;
    // Together they take a few milliseconds.
    static constexpr int kNewStretchesPerCall = 8;

    // The iterator may stand anywhere in the channel.
    explicit RangeMeter(BitCollection::transition_iterator position, std::uint64_t stretchEdges = kStretchEdges);

    // Whether the iterator reaches the same samples as the meter.
    bool Covers(const BitCollection::transition_iterator& position) const;

    // The nearest position from the first sample to the end, which is one past the last sample. The two operations
    // below take only such positions.
    std::uint64_t Clamp(std::int64_t sample) const;

    int GetLevel(std::uint64_t sample);
    // Edges at both ends count. Nothing while too much of the range is still unwalked: ask again, and it goes on.
    std::optional<EdgeSummary> Summarize(std::uint64_t first, std::uint64_t last);

private:
    struct Stretch {
        std::uint64_t mAfter;
        EdgeSummary mEdges;
    };

    // The edges in (after, last], but no more than a stretch holds.
    EdgeSummary Walk(std::uint64_t after, std::uint64_t last);

    BitCollection::transition_iterator mPosition;
    std::uint64_t mBeginning;
    std::uint64_t mEnding;
    std::uint64_t mStretchEdges;
    // Each holds the edges in (mAfter, key]. They do not overlap.
    std::map<std::uint64_t, Stretch> mStretches;
};
