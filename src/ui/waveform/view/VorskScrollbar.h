#pragma once

#include <QWidget>

#include <memory>

class Session;
class StretchablePixmap;
class ViewState;
class VorskBitmapButton;
class VorskStretchableButton;

// The scroll bar under the channel rows. It shows the view's place in the capture and reports what the user does; the
// capture view turns the signals into pans.
class VorskScrollbar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double sliderValue READ sliderValue)

public:
    VorskScrollbar(QWidget* parent, ViewState* viewState);
    ~VorskScrollbar() override;

    // Without a session the bar is disabled and has no slider.
    void SetSession(std::shared_ptr<Session> session);

    // To be registered with ViewState::AddClient.
    void ViewChanged();

    // Both are fractions, clamped to 0..1.
    void PlaceSlider(double position, double size);

    // In pixels along the slider's travel, for ViewState::SetPanFromSlider(travel, start, end).
    void GetSliderPosition(int& start, int& end, int& travel) const;

    // 0 at the left end of the travel, 1 at the right end.
    double sliderValue() const;

signals:
    void leftSignal();
    void rightSignal();
    void leftTraySignal();
    void rightTraySignal();
    void sliderDownSignal();
    void sliderMoveSignal();

public slots:
    void leftSlot();
    void rightSlot();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int GetTravelStart() const;
    int GetTravelEnd() const;
    void PlaceSliderFromView();

    std::shared_ptr<Session> mSession;
    ViewState* mViewState;
    VorskBitmapButton* mLeftButton;
    VorskBitmapButton* mRightButton;
    std::unique_ptr<StretchablePixmap> mTray;
    VorskStretchableButton* mSlider;
    int mGrabOffset = 0;
    bool mDragging = false;
    bool mMovedByDrag = false;
};
