#pragma once

#include "ui/widgets/Popover.h"

// One row of choices for a device's LED: colours, or the behaviours of the 16-channel model's single-colour LED.
// It closes on the first choice, and only reports it.
class LedPopover : public Popover {
    Q_OBJECT

public:
    LedPopover(QWidget* anchor, bool colorMode);

signals:
    void LedColorChanged(int red, int green, int blue);
    // The number of a LedBehavior.
    void Vorsk16ModeChanged(int behavior);
    void SetCustomColor();

private:
    void LedSelectedSlot(int index);

    bool mColorMode;
};
