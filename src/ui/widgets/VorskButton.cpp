#include "ui/widgets/VorskButton.h"

#include <QMouseEvent>

#include <utility>

VorskButton::VorskButton(QWidget* parent) : QWidget(parent) {}

// A slot may delete the button, so the handlers emit last.

void VorskButton::mousePressEvent(QMouseEvent* event)
{
    event->setAccepted(!mPropagateMouseEvents);
    if (event->button() == Qt::RightButton) {
        mRightPressed = true;
    } else if (event->button() == Qt::LeftButton) {
        mLeftPressed = true;
        update();
        emit mouseDown();
    }
}

void VorskButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->setAccepted(!mPropagateMouseEvents);
    const bool inside = rect().contains(event->pos());
    if (event->button() == Qt::RightButton) {
        if (std::exchange(mRightPressed, false) && inside)
            emit rightMouseClicked();
    } else if (event->button() == Qt::LeftButton) {
        update();
        if (std::exchange(mLeftPressed, false) && inside)
            emit mouseClicked();
    }
}

void VorskButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    mousePressEvent(event);
}

void VorskButton::enterEvent(QEnterEvent*)
{
    ResetState(true);
}

void VorskButton::leaveEvent(QEvent*)
{
    ResetState(false);
}

void VorskButton::hideEvent(QHideEvent*)
{
    ResetState(false);
}

void VorskButton::ResetState(bool hovered)
{
    mLeftPressed = false;
    mRightPressed = false;
    mHovered = hovered;
    update();
}
