#pragma once

#include "ui/widgets/SliceStrip.h"

// The narrow strip that closes the channel rows on the right.
class RightBorder : public SliceStrip {
public:
    explicit RightBorder(QWidget* parent = nullptr)
        : SliceStrip({"border-win/right_border_top.png", "border-win/right_border_center.png",
                      "border-win/right_border_bottom.png"},
                     Qt::Vertical, parent)
    {
    }
};
