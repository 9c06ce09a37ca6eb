#pragma once

#include <QWidget>

#include <cstddef>
#include <memory>
#include <vector>

class Session;
class TimingArrow;
class ViewState;

// The time ruler above the rows. Its x = 0 is the graph's left edge.
class TimingDisplay : public QWidget {
    Q_OBJECT

public:
    TimingDisplay(QWidget* parent, ViewState* viewState);

    // Without a session the ruler has no ticks.
    void SetSession(std::shared_ptr<Session> session);

    // To be registered with ViewState::AddClient.
    void ViewStateChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateTicks(double left, double secondsPerPixel);
    TimingArrow& EnsureArrow(std::size_t index);
    void HideArrowsFrom(std::size_t index);

    std::shared_ptr<Session> mSession;
    ViewState* mViewState;
    std::vector<TimingArrow*> mArrows;
    // The room for a minor label and its gap, measured when the first ticks are laid out, while the first arrow has no
    // text yet.
    int mLabelWidth = 0;
};
