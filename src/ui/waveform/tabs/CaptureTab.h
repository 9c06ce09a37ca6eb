#pragma once

#include "ui/waveform/tabs/Tab.h"

class VorskBitmapButton;

// The leftmost tab, where new captures are made. Its pin moves the capture into a tab of its own.
class CaptureTab : public Tab {
    Q_OBJECT

public:
    explicit CaptureTab(QWidget* parent);

    // The pin works only on the active tab.
    void SetTabState(bool active) override;
    // The tab grows to make room for the pin.
    void SetPinShown(bool shown);

signals:
    void PinClickedSignal();

private:
    VorskBitmapButton* mPinButton;
};
