#pragma once

#include "ui/widgets/SliceStrip.h"

// The band between the waveforms and the tab bar, from which the tabs hang.
class TabTopBar : public SliceStrip {
public:
    explicit TabTopBar(QWidget* parent = nullptr)
        : SliceStrip(SlicePaths::In("tabs-win/tab_bar"), Qt::Horizontal, parent)
    {
    }
};
