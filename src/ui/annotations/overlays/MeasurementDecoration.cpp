#include "ui/annotations/overlays/MeasurementDecoration.h"

#include "core/annotations/ChannelMeasurement.h"
#include "ui/annotations/AnnotationColors.h"
#include "ui/annotations/readout/ChannelMeasurementWidget.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <utility>

MeasurementDecoration::MeasurementDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect,
                                             std::weak_ptr<ChannelMeasurement> measurement)
    : GraphDecoration(viewState, parent, std::move(rowRect)), mMeasurement(std::move(measurement)),
      mReadOut(new ChannelMeasurementWidget(
          viewState, [this](const Channel& channel, bool /*whole*/) { return GetLocalRowRect(channel); }, this))
{
}

void MeasurementDecoration::SetMeasurement(std::int64_t first, std::int64_t second, const Channel& channel)
{
    mMovingSample = first;
    mFixedSample = second;
    mChannel = channel;
    SetState(State::Complete);
    UpdateDecorationSlot();
}

void MeasurementDecoration::UpdateDecorationSlot()
{
    if (const auto measurement = mMeasurement.lock())
        mReadOut->SetMeasurement(*measurement, false);
}

void MeasurementDecoration::UpdatePosition()
{
    setGeometry(GetGraphArea());
    mReadOut->UpdatePosition();
    show();
    if (mState != State::Complete)
        update();
}

bool MeasurementDecoration::HitTest3(QPoint point) const
{
    const QRect row = GetLocalRowRect(mChannel);
    if (mState != State::Complete || row.isEmpty() || !geometry().contains(point))
        return false;

    const auto hits = [&](Qt::ArrowType arrow, std::int64_t sample) {
        return mReadOut->GetArrowRect(arrow, {SampleToX(sample), row.y()}).contains(point - pos());
    };
    return hits(Qt::LeftArrow, std::min(mMovingSample, mFixedSample)) ||
           hits(Qt::RightArrow, std::max(mMovingSample, mFixedSample));
}

void MeasurementDecoration::MousePressed(QPoint point)
{
    if (mState == State::Unplaced)
        return;

    const auto distanceTo = [&](std::int64_t sample) { return std::abs(x() + SampleToX(sample) - point.x()); };
    if (distanceTo(mFixedSample) < distanceTo(mMovingSample))
        std::swap(mFixedSample, mMovingSample);
    SetState(State::MovingEnd);
}

void MeasurementDecoration::PlaceAt(const GraphPoint& point)
{
    const bool moved = std::exchange(mMovingSample, point.mSnappedSample) != point.mSnappedSample;
    if (mState == State::Unplaced) {
        mChannel = point.mChannel;
        update();
    } else if (moved) {
        ReportRange();
    }
}

bool MeasurementDecoration::MoveTo(const GraphPoint& point)
{
    const bool isFirstEnd = mState == State::Unplaced;
    if (point.mChannel == Channel() || (!isFirstEnd && point.mChannel != mChannel))
        return true;

    mMovingSample = point.mSnappedSample;
    if (isFirstEnd) {
        mChannel = point.mChannel;
        mFixedSample = mMovingSample;
    }
    SetState(isFirstEnd ? State::MovingEnd : State::Complete);
    ReportRange();
    return isFirstEnd;
}

void MeasurementDecoration::Deactivate()
{
    if (mState == State::Unplaced)
        emit DeleteMeasurement();
    else
        SetState(State::Complete);
}

void MeasurementDecoration::paintEvent(QPaintEvent*)
{
    const QRect row = GetLocalRowRect(mChannel);
    if (mState == State::Complete || row.isEmpty())
        return;

    QPainter painter(this);
    if (mState == State::MovingEnd) {
        for (const QRect& otherRows : QRegion(rect()) - row)
            painter.fillRect(otherRows, AnnotationColors::DimmedRows);
    } else {
        // The arrow opens toward the side that has more room for a range.
        const int arrowX = SampleToX(mMovingSample);
        mReadOut->DrawArrow(painter, arrowX < width() / 2 ? Qt::LeftArrow : Qt::RightArrow, {arrowX, row.y()});
    }
}

void MeasurementDecoration::SetState(State state)
{
    mState = state;
    update();
}

void MeasurementDecoration::ReportRange()
{
    const auto [left, right] = std::minmax(mMovingSample, mFixedSample);
    emit UpdateMeasurement(left, 0, right, mChannel, false);
}
