#include "ui/annotations/overlays/TimingMarkerDecoration.h"

#include "ui/widgets/Picture.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

#include <utility>

namespace {

constexpr int kGapBelowLine = 2;
// The part of the flag below its name.
constexpr int kPointerHeight = 5;

Picture MarkerPicture(const QString& name, bool highlighted)
{
    return Picture("timing_marker/" + name + (highlighted ? "_over.png" : ".png"));
}

// The column of the flag that stands on the sample.
int FlagOffset(const Picture& flag)
{
    return flag.Width() / 2 - 1;
}

} // namespace

TimingMarkerDecoration::TimingMarkerDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect)
    : GraphDecoration(viewState, parent, std::move(rowRect))
{
    setFont(MakeFont("Proxima Nova", 10));
}

void TimingMarkerDecoration::SetSample(std::int64_t sample)
{
    mSample = sample;
    mPlaced = true;
}

void TimingMarkerDecoration::UpdatePosition()
{
    const QRect area = GetGraphArea();
    const int x = SampleToX(mSample);
    const bool inSight = mPlaced && x >= 0 && x < area.width();
    if (inSight) {
        const Picture flag = MarkerPicture("flag", false);
        setGeometry(area.x() + x - FlagOffset(flag), area.y() - flag.Height(), flag.Width(),
                    flag.Height() + area.height() - kGapBelowLine);
    }
    setVisible(inSight);
}

void TimingMarkerDecoration::SetHighlighted()
{
    if (!std::exchange(mHighlighted, true))
        update();
}

void TimingMarkerDecoration::SetNormal()
{
    if (std::exchange(mHighlighted, false))
        update();
}

void TimingMarkerDecoration::PlaceAt(const GraphPoint& point)
{
    SetSample(point.mSnappedSample);
    UpdatePosition();
    emit TimingMarkerUpdate(mSample, true);
}

bool TimingMarkerDecoration::MoveTo(const GraphPoint& point)
{
    PlaceAt(point);
    return false;
}

void TimingMarkerDecoration::Deactivate()
{
    mPlaced = false;
    hide();
    emit TimingMarkerUpdate(mSample, false);
}

void TimingMarkerDecoration::paintEvent(QPaintEvent*)
{
    const Picture flag = MarkerPicture("flag", mHighlighted);
    const Picture line = MarkerPicture("line", mHighlighted);
    const int offset = FlagOffset(flag);

    QPainter painter(this);
    line.DrawTiled(painter, {offset - line.Width() / 2, flag.Height(), line.Width(), height() - flag.Height()});
    flag.Draw(painter, 0, 0);
    painter.setPen(Qt::black);
    painter.drawText(QRect(0, 0, 2 * offset + 1, flag.Height() - kPointerHeight), Qt::AlignCenter, mName);
}
