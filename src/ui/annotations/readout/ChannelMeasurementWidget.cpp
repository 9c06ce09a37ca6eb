#include "ui/annotations/readout/ChannelMeasurementWidget.h"

#include "core/annotations/ChannelMeasurement.h"
#include "ui/annotations/AnnotationColors.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr int kLabelMargin = 3;
// The top line of every picture is empty, and lies above the row.
constexpr int kPictureTop = -1;

Picture ReadOutPicture(const QString& name)
{
    return Picture("instantaneous/horizontal-measurement/" + name + ".png");
}

Picture IconOf(MeasurementId id)
{
    static constexpr std::array kNames = {
        "width",          "frequency",      "average-frequency", "average-duty",    "duty",
        "pos-edge-count", "neg-edge-count", "average-width",     "pos-pulse-count", "neg-pulse-count",
        "pos-pulse-min",  "pos-pulse-max",  "neg-pulse-min",     "neg-pulse-max",   "period",
        "average-period", "cycle-count"};
    return ReadOutPicture(kNames.at(static_cast<std::size_t>(id)));
}

} // namespace

ChannelMeasurementWidget::ChannelMeasurementWidget(const ViewState* viewState, RowRectCallback rowRect, QWidget* parent)
    : QWidget(parent), mViewState(viewState), mRowRect(std::move(rowRect)), mLeftArrow(ReadOutPicture("left-arrow")),
      mRightArrow(ReadOutPicture("right-arrow")), mPatch("channel_graph/top.png")
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(MakeFont("Verdana", 10));
}

void ChannelMeasurementWidget::SetMeasurement(const ChannelMeasurement& measurement, bool edgeToEdge)
{
    mEdgeToEdge = edgeToEdge;
    mChannel = measurement.GetChannel();
    mLeftSample = std::min(measurement.GetLeftSample(), measurement.GetRightSample());
    mRightSample = std::max(measurement.GetLeftSample(), measurement.GetRightSample());
    mMiddleSample = measurement.GetMiddleSample();

    mLabels.clear();
    mLabelWidths.clear();
    for (const auto& [id, value] : measurement.ComputeMeasurements()) {
        const Label label{IconOf(id), QString::fromStdString(value.GetText(true))};
        mLabels.push_back(label);
        mLabelWidths.push_back(label.mIcon.Width() + fontMetrics().horizontalAdvance(label.mText) + 3 * kLabelMargin);
    }
    UpdatePosition();
}

void ChannelMeasurementWidget::UpdatePosition()
{
    const QRect row = mRowRect(mChannel, false);
    const auto x = [this](std::int64_t sample) { return ClampToScreen(mViewState->SampleToPixel(sample)); };
    mLayout = {};
    if (!row.isEmpty()) {
        mLayout = LayOutReadOut(
            {row.width(), mLeftArrow.Width(), x(mLeftSample), x(mMiddleSample), x(mRightSample), mEdgeToEdge},
            mShowLabels ? mLabelWidths : std::vector<int>());
    }
    setGeometry(row);
    update(0, 0, width(), mLeftArrow.Height());
}

void ChannelMeasurementWidget::SetShowLabels(bool show)
{
    mShowLabels = show;
    UpdatePosition();
}

QStringList ChannelMeasurementWidget::GetShownTexts() const
{
    QStringList texts;
    for (std::size_t i = 0; isVisible() && i < mLayout.mLabels.size(); ++i)
        texts.append(mLabels[i].mText);
    return texts;
}

QRect ChannelMeasurementWidget::GetArrowRect(Qt::ArrowType direction, QPoint position) const
{
    return {position + QPoint(direction == Qt::LeftArrow ? 0 : -mRightArrow.Width(), kPictureTop), mLeftArrow.Size()};
}

void ChannelMeasurementWidget::DrawArrow(QPainter& painter, Qt::ArrowType direction, QPoint position) const
{
    (direction == Qt::LeftArrow ? mLeftArrow : mRightArrow).Draw(painter, GetArrowRect(direction, position).topLeft());
}

void ChannelMeasurementWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    for (const auto& [start, end] : mLayout.mPatches)
        mPatch.DrawScaled(painter, {start, 0, end - start, mPatch.Height()});
    for (const auto& [start, end] : mLayout.mLines)
        painter.fillRect(start, kPictureTop + mLeftArrow.Height() / 2, end - start, 1, AnnotationColors::ReadOut);
    for (const int x : mLayout.mLeftArrows)
        mLeftArrow.Draw(painter, x, kPictureTop);
    for (const int x : mLayout.mRightArrows)
        mRightArrow.Draw(painter, x, kPictureTop);

    painter.setPen(AnnotationColors::ReadOut);
    for (std::size_t i = 0; i < mLayout.mLabels.size(); ++i) {
        const auto& [icon, text] = mLabels[i];
        const QRect label(mLayout.mLabels[i], kPictureTop, mLabelWidths[i], icon.Height());
        icon.Draw(painter, label.x() + kLabelMargin, label.y());
        painter.drawText(label.adjusted(icon.Width() + 2 * kLabelMargin, 0, 0, 0), Qt::AlignVCenter, text);
    }
}
