#include "app/window/CloseRequestRelay.h"

#include "platform/WindowManager.h"

#include <QGuiApplication>
#include <QWidget>

CloseRequestRelay::CloseRequestRelay(QWidget& window, QWidget& dialog) : QObject(&dialog), mWindow(window)
{
    qGuiApp->installNativeEventFilter(this);
}

bool CloseRequestRelay::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !Platform::IsCloseRequest(x11->connection(), message, mWindow.internalWinId()))
        return false;

    // Not from within Qt's reading of the connection.
    QMetaObject::invokeMethod(&mWindow, &QWidget::close, Qt::QueuedConnection);
    return true;
}
