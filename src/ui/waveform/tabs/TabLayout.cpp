#include "ui/waveform/tabs/TabLayout.h"

#include <algorithm>

namespace {
constexpr int kFullTabWidth = 200;
constexpr int kLeastTabWidth = 120;
} // namespace

TabLayout LayOutTabs(int availableWidth, int tabCount)
{
    const int mostThatFit = (availableWidth - kTabOverlap) / (kLeastTabWidth - kTabOverlap);
    const int count = std::min(tabCount, mostThatFit);
    if (count <= 0)
        return {0, kFullTabWidth};
    return {count, std::min(kFullTabWidth, (availableWidth + kTabOverlap * (count - 1)) / count)};
}

TabWindow ResizeTabWindow(TabWindow window, int visibleCount, int tabCount, int activeIndex)
{
    TabWindow resized{window.mFirst, visibleCount};
    if (window.Contains(activeIndex))
        resized = ScrollTabIntoWindow(resized, activeIndex);
    resized.mFirst = std::max(0, std::min(resized.mFirst, tabCount - std::max(visibleCount, 1)));
    return resized;
}

TabWindow ScrollTabIntoWindow(TabWindow window, int index)
{
    window.mFirst = std::min(index, std::max(window.mFirst, index - window.mCount + 1));
    return window;
}
