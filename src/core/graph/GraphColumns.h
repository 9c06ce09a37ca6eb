#pragma once

#include "acquisition/storage/BitCollection.h"
#include "core/graph/GraphRun.h"
#include "foundation/FixedPoint.h"

#include <cstdint>
#include <vector>

struct GraphView {
    std::uint32_t mWidth;
    Brelix::FixedPoint mPan;  // the sample position of the left edge of column 0
    Brelix::FixedPoint mZoom; // samples per column
};

struct GraphCounts {
    std::uint32_t mLowRuns = 0;
    std::uint32_t mHighRuns = 0;
    std::uint32_t mTransitions = 0;
};

// A transition further right of the view than this is reported at this distance.
inline constexpr std::int32_t kMaxColumnsBeyondView = 65536;

// Turns the samples that `position` can reach, from `firstSample` on, into the lists of ApiInterface::GetGraphDisplay.
// Each list must have room for the view's width. It costs at most one seek per column, however many edges there are.
GraphCounts FillGraphColumns(BitCollection::transition_iterator position, std::uint64_t firstSample,
                             const GraphView& view, std::vector<GraphRun>& lowRuns, std::vector<GraphRun>& highRuns,
                             std::vector<std::int32_t>& transitionColumns);
