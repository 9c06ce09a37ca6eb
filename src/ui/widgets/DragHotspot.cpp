#include "ui/widgets/DragHotspot.h"

DragHotspot::DragHotspot(QWidget* parent) : QWidget(parent) {}

void DragHotspot::enterEvent(QEnterEvent*)
{
    setCursor(Qt::ArrowCursor);
    emit enterSignal();
}

void DragHotspot::leaveEvent(QEvent*)
{
    unsetCursor();
    emit leaveSignal();
}
