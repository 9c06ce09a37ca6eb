#include "app/capture_view/GraphAnnotations.h"

#include "app/capture_view/ChannelRows.h"
#include "core/ApiInterface.h"
#include "ui/annotations/overlays/GraphDecoration.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/view/ViewState.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {
constexpr int kClickTolerance = 3;
constexpr std::uint64_t kSnapDistance = 25;
// The edge buttons lie there.
constexpr QMargins kRowEnds(13, 0, 13, 0);

std::int64_t ClampToCapture(std::int64_t sample, SampleRange capture)
{
    return std::max(capture.mStart, std::min(sample, capture.mNewest - 1));
}
} // namespace

void GraphAnnotations::MousePress(const QMouseEvent& event)
{
    mPressPosition = event.pos();
    mDistanceFromPress = {};
}

bool GraphAnnotations::MouseMove(const QMouseEvent& event)
{
    const QPoint point = event.pos();
    mLastMousePosition = point;
    if (mPressPosition) {
        mDistanceFromPress += {std::abs(point.x() - mPressPosition->x()), std::abs(point.y() - mPressPosition->y())};
        if (mDistanceFromPress.x() >= kClickTolerance || mDistanceFromPress.y() >= kClickTolerance)
            mPressPosition.reset();
    }

    if (mEditing) {
        // With a button down the user drags the view, to bring the place for the overlay into sight.
        const bool placing = event.buttons() != Qt::LeftButton && event.buttons() != Qt::RightButton;
        if (placing)
            mEditing->PlaceAt(Locate(point));
        return placing;
    }
    SetHovered(FindDecoration(&GraphDecoration::HitTest1, point));
    UpdateInstantaneousMeasurement();
    return false;
}

void GraphAnnotations::MouseRelease(const QMouseEvent& event)
{
    if (!std::exchange(mPressPosition, std::nullopt))
        return;
    mLastMousePosition = event.pos();
    if (event.button() == Qt::LeftButton)
        HandleLeftClick(event.pos());
    else if (event.button() == Qt::RightButton)
        HandleRightClick(event.pos());
}

GraphDecoration* GraphAnnotations::FindDecoration(bool (GraphDecoration::*hitTest)(QPoint) const, QPoint point) const
{
    const auto hit =
        std::ranges::find_if(mDecorations, [&](const auto* overlay) { return (overlay->*hitTest)(point); });
    return hit == mDecorations.end() ? nullptr : *hit;
}

GraphPoint GraphAnnotations::Locate(QPoint point) const
{
    // Beside the graph, an overlay stays at its border, where the user can still see it.
    const QRect area = mRows.GetGraphAreaRect();
    const int x = std::max(area.left(), std::min(point.x(), area.right()));

    GraphPoint located;
    located.mPosition = point;
    located.mSample = ClampToCapture(mViewState->PixelToSample(x), mViewState->GetCaptureRange());
    located.mSnappedSample = located.mSample;
    if (const ChannelRow* row = mRows.FindGraphAt(point)) {
        located.mChannel = row->mChannel;
        located.mSnappedSample = SnapToEdge(located.mSample, row->mChannel);
        located.mRowFraction = static_cast<double>(point.y() - row->mGraph->y()) / row->mGraph->height();
    }
    return located;
}

std::int64_t GraphAnnotations::SnapToEdge(std::int64_t sample, const Channel& channel) const
{
    const auto position = static_cast<std::uint64_t>(sample);
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    bool foundLeft = false;
    bool foundRight = false;
    std::uint32_t level = 0;
    mApi->FindNextLeftBitEdge(position, channel, left, foundLeft, level);
    mApi->FindNextRightBitEdge(position, channel, right, foundRight);

    constexpr std::uint64_t far = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t toLeft = foundLeft ? mViewState->SampleSpanToPixels(position, left + 1) : far;
    const std::uint64_t toRight = foundRight ? mViewState->SampleSpanToPixels(position, right) : far;
    if (std::min(toLeft, toRight) >= kSnapDistance)
        return sample;
    return ClampToCapture(static_cast<std::int64_t>(toLeft < toRight ? left : right), mViewState->GetCaptureRange());
}

void GraphAnnotations::HandleLeftClick(QPoint point)
{
    if (!mEditing) {
        mEditing = FindDecoration(&GraphDecoration::HitTest3, point);
        if (mEditing)
            mEditing->MousePressed(point);
    } else if (!mEditing->MoveTo(Locate(point))) {
        std::exchange(mEditing, nullptr)->MouseReleased();
    }
    SetHovered(mEditing ? mEditing : FindDecoration(&GraphDecoration::HitTest1, point));
    UpdateInstantaneousMeasurement();
}

void GraphAnnotations::HandleRightClick(QPoint point)
{
    if (mEditing)
        CancelEditing();
    else if (!FindDecoration(&GraphDecoration::HitTest2, point) && mRows.GetGraphAreaRect().contains(point))
        mInstantaneous.ShowMenu(mView->mapToGlobal(point));
}

void GraphAnnotations::UpdateInstantaneousMeasurement()
{
    const bool wanted = mLastMousePosition && !mEditing && !mHovered && !mInstantaneous.IsHidden() &&
                        mRows.GetGraphAreaRect().marginsRemoved(kRowEnds).contains(*mLastMousePosition);
    if (const ChannelRow* row = wanted ? mRows.FindGraphAt(*mLastMousePosition) : nullptr) {
        const std::int64_t sample = mViewState->PixelToSample(mLastMousePosition->x());
        const SampleRange capture = mViewState->GetCaptureRange();
        if (sample >= capture.mStart && sample < capture.mNewest) {
            mInstantaneous.Update(static_cast<std::uint64_t>(sample), row->mChannel);
            return;
        }
    }
    mInstantaneous.HideWidget();
}
