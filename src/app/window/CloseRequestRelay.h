#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class QWidget;

// Qt drops the window manager's request to close a window that a modal dialog blocks. For as long as this object
// lives, the window is closed all the same.
class CloseRequestRelay : public QObject, public QAbstractNativeEventFilter {
public:
    // Becomes a child of the dialog.
    CloseRequestRelay(QWidget& window, QWidget& dialog);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    QWidget& mWindow;
};
