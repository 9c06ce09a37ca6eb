#include "ui/waveform/graph/TraceLayer.h"

#include "core/ApiInterface.h"
#include "ui/waveform/view/ViewState.h"

#include <QPainter>

#include <algorithm>
#include <span>

namespace {

constexpr QColor kTraceColor{119, 119, 119};

} // namespace

void TraceLayer::Refresh(ApiInterface& api, const ViewState& view, const Channel& channel, int width)
{
    mLowRunCount = mHighRunCount = mTransitionCount = 0;
    api.GetGraphDisplay(static_cast<std::uint32_t>(width), view.GetPan(), view.GetZoom(), channel, mLowRuns, mHighRuns,
                        mTransitionColumns, mLowRunCount, mHighRunCount, mTransitionCount);
}

void TraceLayer::Paint(QPainter& painter, QSize rowSize) const
{
    // The top of the row is left to the bubbles, and a taller row gets a little more air.
    const int lastLine = rowSize.height() - 1;
    const int air = (lastLine - 34) / 20;
    const int highY = air + 15;
    const int lowY = lastLine - air - 4;

    // Everything is a filled rectangle: that is far cheaper than a line, and crisp at every scale factor.
    const auto fill = [&](int firstColumn, int lastColumn, int top, int bottom) {
        lastColumn = std::min(lastColumn, rowSize.width() - 1);
        if (firstColumn <= lastColumn)
            painter.fillRect(QRect(QPoint(firstColumn, top), QPoint(lastColumn, bottom)), kTraceColor);
    };

    for (const auto& [first, last] : std::span(mLowRuns).first(mLowRunCount))
        fill(first, last, lowY, lowY);
    for (const auto& [first, last] : std::span(mHighRuns).first(mHighRunCount))
        fill(first, last, highY, highY);

    // Neighbouring transition columns merge into one block.
    for (std::uint32_t first = 0, last = 0; first < mTransitionCount; first = ++last) {
        while (last + 1 < mTransitionCount && mTransitionColumns[last + 1] == mTransitionColumns[last] + 1)
            ++last;
        fill(mTransitionColumns[first], mTransitionColumns[last], highY, lowY);
    }
}
