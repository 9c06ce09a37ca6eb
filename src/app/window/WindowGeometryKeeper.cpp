#include "app/window/WindowGeometryKeeper.h"

#include "app/window/FrameGeometry.h"
#include "foundation/settings/Settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
constexpr int kSaveDelayMilliseconds = 500;

// The settings file may hold any number, and a QRect adds them up.
int Bound(int value, int least)
{
    return std::clamp(value, least, QWIDGETSIZE_MAX);
}

QScreen* FindNearestScreen(QPoint point)
{
    return std::ranges::min(QGuiApplication::screens(), {}, [point](const QScreen* screen) {
        const QRect area = screen->geometry();
        const QPoint nearest(std::clamp(point.x(), area.left(), area.right()),
                             std::clamp(point.y(), area.top(), area.bottom()));
        return (point - nearest).manhattanLength();
    });
}
} // namespace

WindowGeometryKeeper::WindowGeometryKeeper(QWidget& window) : QObject(&window), mWindow(window)
{
    Restore();

    mSaveTimer.setSingleShot(true);
    mSaveTimer.setInterval(kSaveDelayMilliseconds);
    connect(&mSaveTimer, &QTimer::timeout, this, [] { Settings::GetInstance().Save(); });
    window.installEventFilter(this);
}

bool WindowGeometryKeeper::eventFilter(QObject*, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowStateChange) {
        KeepTheFirstPlacement();
        Remember();
    }
    return false;
}

void WindowGeometryKeeper::Restore()
{
    const WindowGeometry saved = Settings::GetInstance().GetWindowGeometry();
    mSaved = QRect(Bound(saved.mX, -QWIDGETSIZE_MAX), Bound(saved.mY, -QWIDGETSIZE_MAX), Bound(saved.mWidth, 1),
                   Bound(saved.mHeight, 1));
    Place();
    if (saved.mMaximized)
        mWindow.setWindowState(Qt::WindowMaximized);
}

void WindowGeometryKeeper::Place()
{
    mPlaced = PlaceOnScreen(mSaved, FindNearestScreen(mSaved.topLeft())->availableGeometry(), mWindow.minimumSize());
    mWindow.setGeometry(mPlaced);
}

void WindowGeometryKeeper::KeepTheFirstPlacement()
{
    if (!mInFirstPlacement || mWindow.windowState() != Qt::WindowNoState)
        return;
    // Qt grows the window just to its least size.
    const QSize grown = mPlaced.size().expandedTo(mWindow.minimumSize());
    if (mWindow.pos() != mPlaced.topLeft() || mWindow.size() != grown) {
        mInFirstPlacement = false;
        return;
    }
    if (grown != mPlaced.size())
        Place();
}

void WindowGeometryKeeper::Remember()
{
    if (mWindow.isMinimized())
        return;
    const QRect area = mWindow.geometry();
    Settings::GetInstance().SetWindowGeometry({area.x(), area.y(), area.width(), area.height(), mWindow.isMaximized()});
    mSaveTimer.start();
}
