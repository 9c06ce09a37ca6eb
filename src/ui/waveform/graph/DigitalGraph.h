#pragma once

#include "ui/waveform/graph/ChannelGraph.h"

#include <vorsk/Channel.h>

#include <QPixmap>

#include <memory>

class ApiInterface;
class BubbleLayer;
class MarkerLayer;
class NextEdgeButton;
class Session;
class TraceLayer;
class ViewState;

// One digital channel across the graph area: its trace, the analyzers' markers and bubbles, and at each end a button
// that leads to the nearest edge beyond the view. Mouse events elsewhere on the row pass on to its parent.
class DigitalGraph : public ChannelGraph {
    Q_OBJECT

public:
    // Without a session the row shows only its background.
    DigitalGraph(QWidget* parent, const Channel& channel, std::shared_ptr<Session> session, ViewState* viewState,
                 ApiInterface* api);
    ~DigitalGraph() override;

    // To be registered with ViewState::AddChannelClient; needs a session. The row asks the core at its next paint, so
    // a hidden row costs nothing and several changes between two frames cost one query.
    void ViewStateChanged();

signals:
    void jumpToNextLeftEdgeSignal(quint64 sample, quint64 deviceId, quint32 channelIndex);
    void jumpToNextRightEdgeSignal(quint64 sample, quint64 deviceId, quint32 channelIndex);

public slots:
    // As a click on the button, which lights up for a moment.
    void nextEdgeShortcutSlot();
    void previousEdgeShortcutSlot();

    void leftButtonPressedSlot();
    void rightButtonPressedSlot();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RefreshDisplayData();
    const QPixmap& GetBackground();

    Channel mChannel;
    std::shared_ptr<Session> mSession;
    ViewState* mViewState;
    ApiInterface* mApi;
    NextEdgeButton* mPreviousEdgeButton;
    NextEdgeButton* mNextEdgeButton;
    std::unique_ptr<TraceLayer> mTrace;
    std::unique_ptr<MarkerLayer> mMarkers;
    std::unique_ptr<BubbleLayer> mBubbles;
    QPixmap mBackground;
    bool mHasView = false;
    bool mDisplayDataStale = false;
};
