#pragma once

#include <optional>
#include <vector>

// A channel row that is shown.
struct RowExtent {
    int mHeight = 0;
    double mSizeScale = 1.0;
};

// The window height at which a row of scale 1 stays as high as it was, now that the rows have changed from `before` to
// `after`, whose heights do not count. Empty when the window can stay as it is.
std::optional<int> FitWindowHeight(int windowHeight, const std::vector<RowExtent>& before,
                                   const std::vector<RowExtent>& after);

// The least height of a row of scale 1. It is lower than usual where these rows would otherwise push the scroll bar and
// the tabs off the screen.
int FitUnitRowHeight(int screenHeight, const std::vector<double>& sizeScales);
int GetLeastRowHeight(double sizeScale, int unitHeight);
