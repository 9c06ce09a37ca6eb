#include "app/capture_view/PrimaryDisplay.h"

#include "core/ApiInterface.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/waveform/view/VorskScrollbar.h"

#include <QShortcut>

#include <algorithm>

namespace {
constexpr int kZoomStep = 2000;
constexpr int kLargeZoomStep = 8000;
constexpr int kQuarterScreen = 250;
constexpr int kWholeScreen = 1000;

std::uint64_t ToSample(std::int64_t position)
{
    return static_cast<std::uint64_t>(std::max<std::int64_t>(position, 0));
}
} // namespace

void PrimaryDisplay::ConnectNavigation()
{
    const auto bind = [this](QKeyCombination key, auto action) {
        connect(new QShortcut(key, this), &QShortcut::activated, this, action);
    };

    bind(Qt::Key_N, &PrimaryDisplay::nextEdgeSlot);
    bind(Qt::Key_P, &PrimaryDisplay::previousEdgeSlot);
    bind(Qt::Key_0, &PrimaryDisplay::zoomToKnownValueSlot);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Equal, Qt::Key_Plus}) {
        bind(key, [this] { zoomInSlot(kZoomStep); });
        bind(Qt::CTRL | key, [this] { zoomInSlot(kLargeZoomStep); });
    }
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Minus}) {
        bind(key, [this] { zoomOutSlot(kZoomStep); });
        bind(Qt::CTRL | key, [this] { zoomOutSlot(kLargeZoomStep); });
    }
    bind(Qt::Key_Left, [this] { leftSlot(kQuarterScreen); });
    bind(Qt::Key_Right, [this] { rightSlot(kQuarterScreen); });
    bind(Qt::CTRL | Qt::Key_Left, [this] { leftSlot(kWholeScreen); });
    bind(Qt::CTRL | Qt::Key_Right, [this] { rightSlot(kWholeScreen); });

    for (const auto signal : {&VorskScrollbar::leftSignal, &VorskScrollbar::leftTraySignal})
        connect(mScrollbar, signal, this, [this] { leftSlot(kQuarterScreen); });
    for (const auto signal : {&VorskScrollbar::rightSignal, &VorskScrollbar::rightTraySignal})
        connect(mScrollbar, signal, this, [this] { rightSlot(kQuarterScreen); });
    connect(mScrollbar, &VorskScrollbar::sliderMoveSignal, this, &PrimaryDisplay::sliderMoveSlot);
}

void PrimaryDisplay::zoomInSlot(int amountX1000)
{
    if (mSession)
        mViewState->ZoomIn(GetGraphWidth() / 2, amountX1000 / 1000.0);
}

void PrimaryDisplay::zoomOutSlot(int amountX1000)
{
    if (mSession)
        mViewState->ZoomOut(GetGraphWidth() / 2, amountX1000 / 1000.0);
}

void PrimaryDisplay::zoomToKnownValueSlot()
{
    if (mSession)
        mViewState->ZoomTo(GetGraphWidth() / 2, Brelix::FixedPoint(1));
}

void PrimaryDisplay::leftSlot(int screensX1000)
{
    if (mSession)
        mViewState->PanLeft(screensX1000 * GetGraphWidth() / 1000);
}

void PrimaryDisplay::rightSlot(int screensX1000)
{
    if (mSession)
        mViewState->PanRight(screensX1000 * GetGraphWidth() / 1000);
}

void PrimaryDisplay::sliderMoveSlot()
{
    if (!mSession)
        return;
    int start = 0;
    int end = 0;
    int travel = 0;
    mScrollbar->GetSliderPosition(start, end, travel);
    mViewState->SetPanFromSlider(travel, start, end);
}

void PrimaryDisplay::nextEdgeSlot()
{
    if (const ChannelRow* row = mRows.Find(mEdgeChannel); row && mSession)
        row->mGraph->nextEdgeShortcutSlot();
}

void PrimaryDisplay::previousEdgeSlot()
{
    if (const ChannelRow* row = mRows.Find(mEdgeChannel); row && mSession)
        row->mGraph->previousEdgeShortcutSlot();
}

void PrimaryDisplay::JumpToEdge(quint64 sample, quint64 deviceId, quint32 channelIndex)
{
    mViewState->Jump(sample);
    mEdgeChannel = Channel(deviceId, channelIndex);
}

void PrimaryDisplay::nextTriggerSlot()
{
    if (!mSession)
        return;
    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    if (IsInsideCapture(last))
        mTriggerSearch.Start(TriggerEventSearch::Direction::Next, ToSample(last));
}

void PrimaryDisplay::previousTriggerSlot()
{
    if (!mSession)
        return;
    std::int64_t first = 0;
    std::int64_t last = 0;
    mViewState->GetVisibleRange(first, last);
    if (IsInsideCapture(first))
        mTriggerSearch.Start(TriggerEventSearch::Direction::Previous, ToSample(first));
}

void PrimaryDisplay::JumpDisplayToRange(std::int64_t start, std::int64_t end)
{
    if (mSession)
        mViewState->Jump(ToSample(start), ToSample(end));
}

void PrimaryDisplay::JumpDisplayToSinglePoint(std::int64_t sample)
{
    if (mSession && sample >= 0)
        mViewState->Jump(ToSample(sample));
}

bool PrimaryDisplay::IsInsideCapture(std::int64_t sample) const
{
    return ToSample(sample) > mApi->GetStartingSample() && ToSample(sample) < mApi->GetDataSourceNewestSample();
}
