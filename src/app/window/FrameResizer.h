#pragma once

#include "app/window/FrameGeometry.h"
#include "foundation/HighResolutionTimer.h"

#include <QObject>
#include <QRect>

#include <optional>

class QMouseEvent;
class QWidget;

// Lets the user resize a frameless window by its edges and corners, except where a control lies in the margin: a press
// there is the control's. A double click on the top or bottom edge toggles between the screen's full height and the
// height before.
class FrameResizer : public QObject {
    Q_OBJECT

public:
    // Becomes a child of the window, whose present geometry is the first one to return to.
    explicit FrameResizer(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Each returns true when the event is not for the window's contents.
    bool OnPress(const QMouseEvent& event);
    bool OnDoubleClick(const QMouseEvent& event);
    bool OnMove(const QMouseEvent& event);
    bool OnRelease(const QMouseEvent& event);

    std::optional<FrameEdge> FindEdge(const QMouseEvent& event) const;
    void DragTo(const QMouseEvent& event);

    QWidget& mWindow;
    QRect mRestoreGeometry;
    // While a resize is under way.
    std::optional<FrameEdge> mResizeEdge;
    // What the last step asked for. The window manager reports it back only later.
    QRect mResizeGeometry;
    bool mMovedSincePress = false;
    HighResolutionTimer mResizeTimer;
};
