#pragma once

#include "core/graph/GraphRun.h"

#include <QSize>

#include <cstdint>
#include <vector>

class ApiInterface;
class Channel;
class QPainter;
class ViewState;

// The levels and transitions of one row. It holds one entry per pixel column at most, whatever the number of samples.
class TraceLayer {
public:
    void Refresh(ApiInterface& api, const ViewState& view, const Channel& channel, int width);
    void Paint(QPainter& painter, QSize rowSize) const;

private:
    // The lists are reused from frame to frame; the counts say how much of each is valid.
    std::vector<GraphRun> mLowRuns;
    std::vector<GraphRun> mHighRuns;
    std::vector<std::int32_t> mTransitionColumns;
    std::uint32_t mLowRunCount = 0;
    std::uint32_t mHighRunCount = 0;
    std::uint32_t mTransitionCount = 0;
};
