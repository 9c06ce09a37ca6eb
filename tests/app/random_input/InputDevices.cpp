#include "InputDevices.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileDialog>
#include <QMimeData>
#include <QTest>
#include <QWindow>

namespace {

bool TakesInput(const QWidget* window)
{
    return window && window->isVisible() && !qobject_cast<const QFileDialog*>(window);
}

// The last window that is shown and belongs to `owner`, or to one of those, and so on.
QWidget* InnermostWindowOf(QWidget* owner)
{
    QWidget* found = owner;
    for (QWidget* child : owner->findChildren<QWidget*>()) {
        if (child->isWindow() && child->isVisible() && child->windowType() != Qt::ToolTip)
            found = child;
    }
    return found;
}

void Cross(QWidget* window, QEvent&& event)
{
    if (TakesInput(window))
        QCoreApplication::sendEvent(window->windowHandle(), &event);
}

} // namespace

QWidget* InputDevices::FrontWindow()
{
    if (QWidget* list = QApplication::activePopupWidget())
        return list;
    if (QWidget* dialog = QApplication::activeModalWidget())
        return InnermostWindowOf(dialog);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->parent() && window->isVisible() && window->windowType() != Qt::ToolTip)
            return InnermostWindowOf(window);
    }
    return nullptr;
}

void InputDevices::RestoreFocus()
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible())
        return;
    if (QWidget* front = FrontWindow())
        front->activateWindow();
}

void InputDevices::MoveTo(QWidget* window, QPoint point)
{
    mPoint = point;
    if (!mButtons && window != mWindow) {
        const QPointer<QWidget> left = std::exchange(mWindow, window);
        Cross(left, QEvent(QEvent::Leave));
        if (mWindow)
            Cross(mWindow, QEnterEvent(mWindow->mapFromGlobal(point), mWindow->mapFromGlobal(point), point));
    }
    SendMouse(QEvent::MouseMove, Qt::NoButton, {});
}

void InputDevices::Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool isSecondOfDoubleClick)
{
    if (!WindowUnderMouse())
        return;
    if (!QApplication::activeModalWidget() && !QApplication::activePopupWidget())
        mWindow->activateWindow();
    if (!isSecondOfDoubleClick)
        mTimestamp += QApplication::doubleClickInterval();
    mButtons |= button;
    SendMouse(QEvent::MouseButtonPress, button, modifiers);
}

void InputDevices::Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (!mButtons.testFlag(button))
        return;
    mButtons.setFlag(button, false);
    // The grab ends with its window, and the release goes to what lay below.
    if (!WindowUnderMouse())
        mWindow = FrontWindow();
    SendMouse(QEvent::MouseButtonRelease, button, modifiers);
}

void InputDevices::TurnWheel(QPoint angle, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = WindowUnderMouse()) {
        QWheelEvent event(window->mapFromGlobal(mPoint), mPoint, {}, angle, mButtons, modifiers, Qt::NoScrollPhase,
                          false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(window, &event);
    }
}

void InputDevices::DropFile(const QString& path)
{
    if (!WindowUnderMouse() || QApplication::activeModalWidget())
        return;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint point = mWindow->mapFromGlobal(mPoint);
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(mWindow, &enter);
    QDropEvent drop(point, Qt::CopyAction, &data, Qt::LeftButton, {});
    if (enter.isAccepted())
        QCoreApplication::sendEvent(mWindow, &drop);
}

void InputDevices::Type(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        if (const QWidget* window = QApplication::activeWindow(); TakesInput(window))
            qt_handleKeyEvent(window->windowHandle(), type, key, modifiers, text);
    }
}

QWindow* InputDevices::WindowUnderMouse() const
{
    return TakesInput(mWindow) ? mWindow->windowHandle() : nullptr;
}

// QTest's own functions wrap this one, and would run the event loop.
void InputDevices::SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    if (QWindow* window = WindowUnderMouse())
        qt_handleMouseEvent(window, window->mapFromGlobal(mPoint), mPoint, mButtons, button, type, modifiers,
                            ++mTimestamp);
}
