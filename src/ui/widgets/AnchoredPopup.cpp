#include "ui/widgets/AnchoredPopup.h"

#include "ui/widgets/UIUtilities.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

// As a dialog it gets the keyboard, stays above its anchor's window and keeps out of the task bar.
AnchoredPopup::AnchoredPopup(QWidget* anchor) : QWidget(anchor, Qt::Dialog | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

// The native window must be made where it is to stand. If it is moved there while the window manager takes it over, Qt
// can be left believing it at the desktop's corner, and sends it there with the next resize.
void AnchoredPopup::setVisible(bool visible)
{
    if (visible && !windowHandle()) {
        if (!testAttribute(Qt::WA_Resized)) {
            adjustSize();
            setAttribute(Qt::WA_Resized, false); // so that Qt fits it again at every later showing
        }
        UpdatePosition();
    }
    QWidget::setVisible(visible);
}

void AnchoredPopup::InstallApplicationEventFilter()
{
    QCoreApplication::instance()->installEventFilter(this);
}

void AnchoredPopup::RemoveApplicationEventFilter()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool AnchoredPopup::event(QEvent* event)
{
    // Accepting the offer keeps Escape from the application's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && IsEscapeEvent(*event)) {
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

bool AnchoredPopup::eventFilter(QObject* watched, QEvent* event)
{
    // Input reaches a QWindow before its widget; only the widget tells whose it is.
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        if (Owns(widget))
            return false;
        // What the closing sets off may delete the widget that was pressed, or hide it to be deleted later.
        const QPointer<const QWidget> target(widget);
        return FilterPress(static_cast<QMouseEvent*>(event)->globalPosition().toPoint()) || !target ||
               !target->isVisible();
    }
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
        // The window manager may have left the keyboard with the anchor's window.
        if (!IsEscapeEvent(*event) || Owns(widget))
            return false;
        this->event(event);
        return true;
    case QEvent::Move:
    case QEvent::Resize:
        if (MovesAnchor(widget))
            UpdatePosition();
        return false;
    default:
        return false;
    }
}

void AnchoredPopup::keyPressEvent(QKeyEvent* event)
{
    event->setAccepted(event->key() == Qt::Key_Escape);
    if (event->isAccepted())
        close();
}

void AnchoredPopup::showEvent(QShowEvent*)
{
    UpdatePosition();
    InstallApplicationEventFilter();
}

void AnchoredPopup::hideEvent(QHideEvent* event)
{
    RemoveApplicationEventFilter();
    // Qt leaves a child window standing when its parent is hidden.
    for (AnchoredPopup* nested : findChildren<AnchoredPopup*>()) {
        if (nested->isVisible())
            nested->close();
    }
    // Minimised along with the anchor's window: it must not come back while its owner thinks it closed.
    if (event->spontaneous())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    else
        emit aboutToHide();
}

// Unlike QWidget::isAncestorOf, this looks past the windows of nested pop-ups and drop-down lists.
bool AnchoredPopup::Owns(const QWidget* widget) const
{
    while (widget && widget != this)
        widget = widget->parentWidget();
    return widget != nullptr;
}

bool AnchoredPopup::MovesAnchor(const QWidget* widget) const
{
    return widget == parentWidget() || widget->isAncestorOf(parentWidget());
}

bool AnchoredPopup::FilterPress(QPoint globalPosition)
{
    if (GlobalRect(*this).contains(globalPosition))
        return false;
    const bool onAnchor = GlobalRect(*parentWidget()).contains(globalPosition);
    close();
    return onAnchor;
}
