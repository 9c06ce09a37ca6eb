#include "app/window/FrameResizer.h"

#include "app/window/FrameControls.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace {
constexpr double kSecondsBetweenSteps = 0.05;
}

FrameResizer::FrameResizer(QWidget& window) : QObject(&window), mWindow(window), mRestoreGeometry(window.geometry())
{
    mResizeTimer.Start();
    QCoreApplication::instance()->installEventFilter(this);
}

// The native window sees each mouse event once, before whichever widget is under the mouse, and never those of
// pop-overs and dialogs.
bool FrameResizer::eventFilter(QObject* watched, QEvent* event)
{
    if (!event->isSinglePointEvent() || watched != mWindow.windowHandle())
        return false;

    switch (event->type()) {
    case QEvent::MouseButtonPress:
        return OnPress(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonDblClick:
        return OnDoubleClick(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseMove:
        return OnMove(*static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        return OnRelease(*static_cast<QMouseEvent*>(event));
    default:
        return false;
    }
}

bool FrameResizer::OnPress(const QMouseEvent& event)
{
    if (event.buttons() == Qt::LeftButton) {
        mResizeEdge = FindEdge(event);
        mResizeGeometry = mWindow.geometry();
        mMovedSincePress = false;
    }
    return mResizeEdge.has_value();
}

bool FrameResizer::OnDoubleClick(const QMouseEvent& event)
{
    const std::optional<FrameEdge> edge = FindEdge(event);
    if (edge != FrameEdge::Top && edge != FrameEdge::Bottom)
        return edge.has_value();

    mResizeEdge.reset();
    const QRect screen = mWindow.screen()->availableGeometry();
    const QRect fullHeight(mWindow.x(), screen.top(), mWindow.width(), screen.height());
    if (mWindow.geometry() != fullHeight) {
        mRestoreGeometry = mWindow.geometry();
        mWindow.setGeometry(fullHeight);
    } else {
        mWindow.setGeometry(mRestoreGeometry);
    }
    return true;
}

bool FrameResizer::OnMove(const QMouseEvent& event)
{
    // With a button held, some other drag is passing over the edge.
    if (event.buttons() == Qt::NoButton) {
        mResizeEdge.reset();
        if (const std::optional<FrameEdge> edge = FindEdge(event))
            mWindow.setCursor(GetResizeCursor(*edge));
        else if (mWindow.testAttribute(Qt::WA_SetCursor))
            mWindow.unsetCursor();
    }
    if (!mResizeEdge)
        return false;

    mMovedSincePress = true;
    if (mResizeTimer.GetElapsedSeconds() >= kSecondsBetweenSteps)
        DragTo(event);
    return true;
}

bool FrameResizer::OnRelease(const QMouseEvent& event)
{
    if (!mResizeEdge)
        return false;

    // The last move may have come too soon after a step to count.
    if (mMovedSincePress)
        DragTo(event);
    mResizeEdge.reset();
    return true;
}

std::optional<FrameEdge> FrameResizer::FindEdge(const QMouseEvent& event) const
{
    if (mWindow.isMaximized())
        return std::nullopt;
    // The widget under the point is looked for only in the margin: this runs at every move of the mouse.
    const QPoint point = event.position().toPoint();
    if (!FindFrameEdge(mWindow.rect(), point, false))
        return std::nullopt;
    return FindFrameEdge(mWindow.rect(), point, LiesOnControl(mWindow, point));
}

void FrameResizer::DragTo(const QMouseEvent& event)
{
    mResizeTimer.Start();
    mResizeGeometry =
        DragFrameEdge(mResizeGeometry, *mResizeEdge, event.globalPosition().toPoint(), mWindow.minimumSize());
    mWindow.setGeometry(mResizeGeometry);
}
