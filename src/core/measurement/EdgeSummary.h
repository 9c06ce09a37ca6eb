#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>

// The widths, in samples, of the complete pulses of one level.
struct PulseWidths {
    void Add(std::uint64_t width) { Add({1, width, width, width}); }
    void Add(const PulseWidths& other)
    {
        mCount += other.mCount;
        mTotal += other.mTotal;
        mNarrowest = std::min(mNarrowest, other.mNarrowest);
        mWidest = std::max(mWidest, other.mWidest);
    }

    bool operator==(const PulseWidths&) const = default;

    std::uint64_t mCount = 0;
    std::uint64_t mTotal = 0;
    // These two mean nothing without a pulse.
    std::uint64_t mNarrowest = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t mWidest = 0;
};

// All that any measurement needs to know of a series of consecutive edges. Two neighbouring series can be joined
// without looking at their edges again. An edge is the first sample of its new level.
struct EdgeSummary {
    // `next` must begin with the edge that follows this series.
    void Append(const EdgeSummary& next);

    int GetLevelAfterLastEdge() const { return mEdgeCount % 2 == 1 ? mLevelAfterFirstEdge : 1 - mLevelAfterFirstEdge; }

    bool operator==(const EdgeSummary&) const = default;

    std::uint64_t mEdgeCount = 0;
    int mLevelAfterFirstEdge = 0;
    std::uint64_t mFirstEdge = 0;
    std::uint64_t mLastEdge = 0;
    // The width of the pulse that the last edge ends; 0 with fewer than two edges.
    std::uint64_t mLastPulseWidth = 0;
    // The pulses between the edges, by level.
    std::array<PulseWidths, 2> mPulses;
};

EdgeSummary SummarizeEdges(std::span<const std::uint64_t> edges, int levelAfterFirstEdge);
