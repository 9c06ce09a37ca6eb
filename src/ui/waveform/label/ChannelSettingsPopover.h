#pragma once

#include "ui/waveform/label/RowOrder.h"
#include "ui/widgets/Popover.h"

// The panel behind a channel label's settings button. It only reports the user's choice; a command closes it, a change
// of size leaves it open.
class ChannelSettingsPopover : public Popover {
    Q_OBJECT

public:
    ChannelSettingsPopover(QWidget* anchor, const RowCommands& commands, double sizeScale);

signals:
    void sizeChanged(double scale);
    void hideClicked();
    void showAllClicked();
    void resetAllClicked();
    void MoveChannelUp();
    void MoveChannelDown();

private:
    void AddHeader(double sizeScale);
    void AddCommand(const QString& text, bool enabled, void (ChannelSettingsPopover::*signal)());
    void sizeChangedSlot(int index);
};
