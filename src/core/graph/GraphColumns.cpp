#include "core/graph/GraphColumns.h"

#include <algorithm>

namespace {

// Positions are samples times 256. Neither they nor their products with a column fit 64 bits in every view.
__extension__ using Position = __int128;
constexpr Position kOne = Brelix::FixedPoint::kOne;

// Converts between samples and columns. Every division truncates toward zero.
class ColumnScale {
public:
    explicit ColumnScale(const GraphView& view)
        : mPan(view.mPan.mValue), mZoom(view.mZoom.mValue), mFarColumn(Position{view.mWidth} + kMaxColumnsBeyondView)
    {
    }

    Position SampleAtLeftOf(std::int32_t column) const { return LeftOf(column) / kOne; }

    // Two comparisons, which spare a busy view the division of ColumnOf.
    bool IsLeftOf(std::uint64_t sample, std::int32_t column) const
    {
        return column == 0 ? sample * kOne <= LeftOf(-1) : sample * kOne < LeftOf(column);
    }
    bool IsRightOf(std::uint64_t sample, std::int32_t column) const { return sample * kOne >= LeftOf(column + 1); }

    std::int32_t ColumnOf(std::uint64_t sample) const { return Clamp((sample * kOne - mPan) / mZoom); }

    std::int32_t FirstColumnFrom(std::uint64_t sample) const
    {
        const Position lowest = sample == 0 ? 1 - kOne : sample * kOne;
        return Clamp((lowest - mPan + mZoom - 1) / mZoom);
    }

private:
    Position LeftOf(std::int32_t column) const { return mPan + mZoom * column; }
    std::int32_t Clamp(Position column) const
    {
        return static_cast<std::int32_t>(std::clamp<Position>(column, 0, mFarColumn));
    }

    Position mPan;
    Position mZoom;
    Position mFarColumn;
};

} // namespace

GraphCounts FillGraphColumns(BitCollection::transition_iterator position, std::uint64_t firstSample,
                             const GraphView& view, std::vector<GraphRun>& lowRuns, std::vector<GraphRun>& highRuns,
                             std::vector<std::int32_t>& transitionColumns)
{
    GraphCounts counts;
    const std::uint64_t begin = std::max(firstSample, position.GetBeginningSample());
    const std::uint64_t end = position.GetEndingSample();
    if (view.mZoom.mValue <= 0 || begin >= end)
        return counts;

    const ColumnScale scale(view);
    const auto width = static_cast<std::int32_t>(view.mWidth);
    std::int32_t column = scale.FirstColumnFrom(begin);

    // Standing one sample before a column lets a transition right on its left edge count for it.
    const auto enterColumn = [&] {
        const Position left = scale.SampleAtLeftOf(column);
        if (column >= width || left > end)
            return false;
        position.MoveToSample(static_cast<std::uint64_t>(std::max<Position>(left - 1, begin)));
        return true;
    };

    bool isListed = false; // the column is already among the transition columns
    for (bool inView = enterColumn(); inView;) {
        const std::uint64_t edge = position.GetRunEndSample();
        const bool isTransition = !position.IsInLastRun();

        if (scale.IsRightOf(edge, column)) {
            const std::int32_t edgeColumn = scale.ColumnOf(edge);
            GraphRun& run = position.mBit ? highRuns[counts.mHighRuns++] : lowRuns[counts.mLowRuns++];
            run = {column, edgeColumn - 1};
            if (isTransition)
                transitionColumns[counts.mTransitions++] = edgeColumn;
            isListed = true;
            column = edgeColumn;
            inView = isTransition && column < width;
            ++position;
        } else if (!isTransition) {
            inView = false;
        } else if (scale.IsLeftOf(edge, column)) {
            ++position;
        } else {
            if (!isListed)
                transitionColumns[counts.mTransitions++] = column;
            isListed = false;
            ++column;
            inView = enterColumn();
        }
    }
    return counts;
}
