#pragma once

#include <QWidget>

#include <optional>

class VorskStretchableButton;

// The thin vertical scroll bar of a side-bar folder. It is a bare slider: the folder tells it how much of its content
// is visible, and turns the slider's position into an offset. The folder also places, shows and hides it.
class SidebarScrollbar : public QWidget {
    Q_OBJECT

public:
    explicit SidebarScrollbar(QWidget* parent);

    // Sizes the slider for content from `start` to `end`, in any unit. Without content there is no slider.
    void SetSliderRangeSlot(int start, int end, int maxVisibleItems);

    // Moves the slider as far as it can go, and reports where it is.
    void MoveSlider(int delta);
    void ResetSlider() { MoveSlider(0); }

    // Places the slider for content from `top` to `bottom` that is scrolled by `current`. Reports nothing.
    void SetSliderLocation(int current, int top, int bottom);

    // Puts the slider at the top of its column.
    void PlaceAtRightEdge();

signals:
    void sliderDownSignal();
    // In pixels. When the slider fills the bar, `position` and `bottomPosition` are -1.
    void sliderMoveSignal(int position, int topPosition, int bottomPosition);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int GetLowestTop() const;
    void MoveSliderTo(int top);
    void PlaceSlider(int top);

    VorskStretchableButton* mSlider;
    int mVisibleLength = 0;
    // From the mouse to the slider's top, while it is dragged.
    std::optional<int> mGrabOffset;
};
