#pragma once

// Neighbouring tabs overlap by this many pixels, the width of their slanted ends.
inline constexpr int kTabOverlap = 13;

struct TabLayout {
    int mVisibleCount = 0;
    int mTabWidth = 0;

    bool operator==(const TabLayout&) const = default;
};

// Shares `availableWidth` among the standard tabs: they narrow first, and then fewer of them are shown.
// Where not even one fits, none is shown.
TabLayout LayOutTabs(int availableWidth, int tabCount);

// The run of standard tabs that is on screen.
struct TabWindow {
    int mFirst = 0;
    int mCount = 0;

    bool Contains(int index) const { return index >= mFirst && index < mFirst + mCount; }
    bool operator==(const TabWindow&) const = default;
};

// Gives `window` room for `visibleCount` tabs. It leaves no slot empty, and the active tab (`activeIndex`, -1 for none)
// stays on screen if it was.
TabWindow ResizeTabWindow(TabWindow window, int visibleCount, int tabCount, int activeIndex);

// Scrolls `window` by as little as it takes to hold the tab at `index`.
TabWindow ScrollTabIntoWindow(TabWindow window, int index);
