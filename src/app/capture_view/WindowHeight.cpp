#include "app/capture_view/WindowHeight.h"

#include <algorithm>

namespace {
constexpr int kUnitRowHeight = 40;
// What a label needs for its name and its analyzers.
constexpr int kLowestRowHeight = 32;
// The title bar, the ruler, the scroll bar and the tabs.
constexpr int kHeightAroundRows = 145;

RowExtent AddUp(const std::vector<RowExtent>& rows)
{
    RowExtent total{0, 0.0};
    for (const RowExtent& row : rows) {
        total.mHeight += row.mHeight;
        total.mSizeScale += row.mSizeScale;
    }
    return total;
}
} // namespace

std::optional<int> FitWindowHeight(int windowHeight, const std::vector<RowExtent>& before,
                                   const std::vector<RowExtent>& after)
{
    const RowExtent oldTotal = AddUp(before);
    if (oldTotal.mHeight == 0)
        return std::nullopt;

    const double unitHeight = before.front().mHeight / before.front().mSizeScale;
    const double newScale = AddUp(after).mSizeScale;
    if (after.size() != before.size())
        return windowHeight - oldTotal.mHeight + static_cast<int>(newScale * unitHeight);
    if (newScale != oldTotal.mSizeScale)
        return windowHeight + static_cast<int>((newScale - oldTotal.mSizeScale) * unitHeight);
    return std::nullopt;
}

int GetLeastRowHeight(double sizeScale, int unitHeight)
{
    return std::max(kLowestRowHeight, static_cast<int>(sizeScale * unitHeight));
}

int FitUnitRowHeight(int screenHeight, const std::vector<double>& sizeScales)
{
    int unitHeight = kUnitRowHeight;
    for (; unitHeight > 1; --unitHeight) {
        int windowHeight = kHeightAroundRows;
        for (const double sizeScale : sizeScales)
            windowHeight += GetLeastRowHeight(sizeScale, unitHeight);
        if (windowHeight <= screenHeight)
            break;
    }
    return unitHeight;
}
