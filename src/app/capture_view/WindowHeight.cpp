#include "app/capture_view/WindowHeight.h"

namespace {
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
