#include "ui/waveform/graph/DigitalGraph.h"

#include "art/Palette.h"
#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "ui/waveform/RowBackground.h"
#include "ui/waveform/graph/BubbleLayer.h"
#include "ui/waveform/graph/MarkerLayer.h"
#include "ui/waveform/graph/NextEdgeButton.h"
#include "ui/waveform/graph/TraceLayer.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/PlainText.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QtMath>

#include <algorithm>
#include <utility>

DigitalGraph::DigitalGraph(QWidget* parent, const Channel& channel, std::shared_ptr<Session> session,
                           ViewState* viewState, ApiInterface* api)
    : ChannelGraph(parent), mChannel(channel), mSession(std::move(session)), mViewState(viewState), mApi(api),
      mPreviousEdgeButton(new NextEdgeButton(true)), mNextEdgeButton(new NextEdgeButton(false)),
      mTrace(std::make_unique<TraceLayer>()), mMarkers(std::make_unique<MarkerLayer>()),
      mBubbles(std::make_unique<BubbleLayer>())
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mPreviousEdgeButton);
    layout->addStretch(1);
    layout->addWidget(mNextEdgeButton);

    mPreviousEdgeButton->setToolTip("Jump to previous edge (P)");
    mNextEdgeButton->setToolTip("Jump to next edge (N)");
    connect(mPreviousEdgeButton, &VorskButton::mouseClicked, this, &DigitalGraph::leftButtonPressedSlot);
    connect(mNextEdgeButton, &VorskButton::mouseClicked, this, &DigitalGraph::rightButtonPressedSlot);

    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

DigitalGraph::~DigitalGraph() = default;

void DigitalGraph::ViewStateChanged()
{
    VORSK_CHECK(mSession, "Channel Graph is missing its session. probably becuause the session is null.");
    mHasView = mDisplayDataStale = true;
    update();
}

void DigitalGraph::previousEdgeShortcutSlot()
{
    mPreviousEdgeButton->Flash();
    leftButtonPressedSlot();
}

void DigitalGraph::nextEdgeShortcutSlot()
{
    mNextEdgeButton->Flash();
    rightButtonPressedSlot();
}

void DigitalGraph::leftButtonPressedSlot()
{
    if (!mSession)
        return;
    const SampleRange capture = mViewState->GetCaptureRange();
    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    if (first <= capture.mStart)
        return;

    std::uint64_t edge = 0;
    bool found = false;
    std::uint32_t level = 0;
    if (capture.Length() >= 2)
        mApi->FindNextLeftBitEdge(static_cast<std::uint64_t>(std::min(first, capture.mNewest - 1)), mChannel, edge,
                                  found, level);
    emit jumpToNextLeftEdgeSignal(found ? edge : static_cast<std::uint64_t>(capture.mStart), mChannel.mDeviceId,
                                  mChannel.mChannelIndex);
}

void DigitalGraph::rightButtonPressedSlot()
{
    if (!mSession)
        return;
    const SampleRange capture = mViewState->GetCaptureRange();
    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    if (last >= capture.mNewest)
        return;

    std::uint64_t edge = 0;
    bool found = false;
    if (capture.Length() >= 2)
        mApi->FindNextRightBitEdge(static_cast<std::uint64_t>(std::max(last, capture.mStart + 1)), mChannel, edge,
                                   found);
    emit jumpToNextRightEdgeSignal(found ? edge : static_cast<std::uint64_t>(capture.mNewest), mChannel.mDeviceId,
                                   mChannel.mChannelIndex);
}

bool DigitalGraph::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const ProtocolBubble* bubble = mBubbles->BubbleAt(help->pos())) {
            QToolTip::showText(help->globalPos(), PlainToolTip(QString::fromStdString(bubble->GetLongestText())), this,
                               bubble->GetGeometry());
            return true;
        }
    }
    return ChannelGraph::event(event);
}

void DigitalGraph::paintEvent(QPaintEvent*)
{
    // The core answers for its active session only. Until that is this row's again, the row keeps its last picture.
    if (mDisplayDataStale && mApi->GetActiveSessionId() == mSession->GetSessionId())
        RefreshDisplayData();

    QPainter painter(this);
    painter.drawPixmap(0, 0, GetBackground());
    mTrace->Paint(painter, size());
    mMarkers->Paint(painter, height());
    mBubbles->Paint(painter);
}

void DigitalGraph::resizeEvent(QResizeEvent*)
{
    mDisplayDataStale = mHasView;
}

void DigitalGraph::RefreshDisplayData()
{
    mDisplayDataStale = false;
    mTrace->Refresh(*mApi, *mViewState, mChannel, width());
    mMarkers->RefreshMarkers(*mApi, *mViewState, mChannel);
    mBubbles->RefreshBubbles(*mApi, *mViewState, mChannel, width());
}

// Stretching the slices anew would be the dearest part of most frames.
const QPixmap& DigitalGraph::GetBackground()
{
    const qreal ratio = devicePixelRatioF();
    const QSize devicePixels(qCeil(width() * ratio), qCeil(height() * ratio));
    if (mBackground.size() == devicePixels && mBackground.devicePixelRatio() == ratio)
        return mBackground;

    mBackground = QPixmap(devicePixels);
    mBackground.setDevicePixelRatio(ratio);
    mBackground.fill(Palette::Graph);
    QPainter painter(&mBackground);
    DrawRowBackground(painter, size(), "channel_graph", "background");
    return mBackground;
}
