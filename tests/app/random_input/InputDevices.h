#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

// A mouse and a keyboard, and the part that a desktop plays between them and the windows: crossing, the grab and the
// keyboard focus. Nothing here runs the event loop, and any call may stay in a dialog's loop and be followed by others
// meanwhile. A file dialog gets no input at all, since it could rename or delete anything.
class InputDevices {
public:
    // The window that the user has to deal with first: a list, a pop-over, a dialog or the main window. May be null.
    static QWidget* FrontWindow();
    // Gives the keyboard to the front window when the window that had it has gone.
    static void RestoreFocus();

    // The point is global. While a button is down the window that got the press keeps the mouse.
    void MoveTo(QWidget* window, QPoint point);
    void Press(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool isSecondOfDoubleClick = false);
    void Release(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void TurnWheel(QPoint angle, Qt::KeyboardModifiers modifiers);
    void DropFile(const QString& path);
    static void Type(int key, Qt::KeyboardModifiers modifiers, const QString& text);

private:
    QWindow* WindowUnderMouse() const;
    void SendMouse(QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);

    QPointer<QWidget> mWindow;
    QPoint mPoint;
    Qt::MouseButtons mButtons;
    int mTimestamp = 0;
};
