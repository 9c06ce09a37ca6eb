#pragma once

#include "ui/widgets/AnchoredPopup.h"
#include "ui/widgets/PopoverPlacement.h"

class QLabel;
class QVBoxLayout;
class VorskStretchableButton;

// A light panel beside its anchor, with a pin that points at it. Fill ContentLayout() and show() it.
class Popover : public AnchoredPopup {
    Q_OBJECT

public:
    Popover(QWidget* anchor, PinSide preferredSide, PinPosition position);

    QVBoxLayout* ContentLayout() const { return mContentLayout; }

    // The space between the body's outline and the contents; 10 at first. The pin's room comes on top.
    void SetMargin(int margin);
    void SetContentsMargins(int left, int top, int right, int bottom);

    void UpdatePosition() override;

    // The preferred side, unless that did not fit.
    PinSide GetPinSide() const { return mSide; }

    // A menu row and a line between rows, both still without a parent.
    static VorskStretchableButton* CreateActionButton(const QString& text);
    static QLabel* CreateSeparator();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ApplyMargins();
    void DrawFrame(QPainter& painter) const;

    QVBoxLayout* mContentLayout;
    PinSide mPreferredSide;
    PinSide mSide;
    PinPosition mPosition;
    QMargins mMargins;
    int mPinCenter = 0; // along the pin's edge, in the window's coordinates
    bool mPlacing = false;
};
