#include "app/capture_view/PrimaryDisplay.h"

#include "app/capture_view/GraphAnnotations.h"
#include "foundation/settings/Settings.h"
#include "ui/waveform/view/ViewState.h"

#include <QMouseEvent>
#include <QWheelEvent>

#include <algorithm>

namespace {
bool IsShiftHeld(const QMouseEvent& event)
{
    return event.modifiers().testFlag(Qt::ShiftModifier);
}
} // namespace

void PrimaryDisplay::mousePressEvent(QMouseEvent* event)
{
    if (!IsViewReady())
        return;
    mAnnotations->MousePress(*event);
    if (event->button() != Qt::LeftButton || !mRows.GetGraphAreaRect().contains(event->pos()))
        return;

    if (IsShiftHeld(*event))
        mDragZoomStartX = event->pos().x();
    else
        mViewState->LeftMouseDown(ToGraphX(event->pos().x()), Settings::GetInstance().GetEnableSingleClickToZoom());
}

void PrimaryDisplay::mouseMoveEvent(QMouseEvent* event)
{
    if (!IsViewReady() || mAnnotations->MouseMove(*event) || OnShiftMouseMoveUpdateGraphArea(*event))
        return;
    mViewState->MouseMove(ToGraphX(event->pos().x()));
}

void PrimaryDisplay::mouseReleaseEvent(QMouseEvent* event)
{
    if (!IsViewReady())
        return;

    if (mDragZoomStartX) {
        FinishDragZoom(*event);
        return;
    }

    mAnnotations->MouseRelease(*event);
    if (event->button() == Qt::RightButton)
        mViewState->RightMouseUp(ToGraphX(event->pos().x()), false);
    else if (event->button() == Qt::LeftButton)
        mViewState->LeftMouseUp(ToGraphX(event->pos().x()), false);
}

void PrimaryDisplay::wheelEvent(QWheelEvent* event)
{
    const QPoint position = event->position().toPoint();
    const double steps = event->angleDelta().y() / double{QWheelEvent::DefaultDeltasPerStep};
    if (!IsViewReady() || steps == 0 || !mRows.FindGraphAt(position))
        return;

    if (steps > 0)
        mViewState->ZoomIn(ToGraphX(position.x()), steps);
    else
        mViewState->ZoomOut(ToGraphX(position.x()), -steps);
    mViewState->UpdateClients();
}

// True while the box of a drag zoom is being drawn.
bool PrimaryDisplay::OnShiftMouseMoveUpdateGraphArea(const QMouseEvent& event)
{
    if (!IsShiftHeld(event))
        EndDragZoom();
    if (!mDragZoomStartX)
        return false;

    const QRect area = mRows.GetGraphAreaRect();
    const int x = event.pos().x();
    const QRect box(std::min(x, *mDragZoomStartX), area.top(), std::abs(x - *mDragZoomStartX), area.height());
    mDragZoomBox->setGeometry(box & area);
    mDragZoomBox->show();
    return true;
}

void PrimaryDisplay::FinishDragZoom(const QMouseEvent& event)
{
    const std::int64_t first = mViewState->PixelToSample(std::min(event.pos().x(), *mDragZoomStartX));
    const std::int64_t last = mViewState->PixelToSample(std::max(event.pos().x(), *mDragZoomStartX));
    EndDragZoom();
    if (IsShiftHeld(event) && last - first > 1)
        JumpDisplayToRange(first, last);
}

void PrimaryDisplay::EndDragZoom()
{
    mDragZoomStartX.reset();
    mDragZoomBox->hide();
}
