#pragma once

#include "ui/widgets/SliceStrip.h"

// The strip along the bottom of the main window.
class BottomBar : public SliceStrip {
public:
    explicit BottomBar(QWidget* parent = nullptr) : SliceStrip(SlicePaths::In("bottom_bar"), Qt::Horizontal, parent) {}
};
