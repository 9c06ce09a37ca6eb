#include "app/window/FrameGeometry.h"

#include <algorithm>
#include <utility>

namespace {
constexpr int kZoneWidth = 8;

Qt::Edges GetSides(FrameEdge edge)
{
    switch (edge) {
    case FrameEdge::Top:
        return Qt::TopEdge;
    case FrameEdge::Bottom:
        return Qt::BottomEdge;
    case FrameEdge::Left:
        return Qt::LeftEdge;
    case FrameEdge::Right:
        return Qt::RightEdge;
    case FrameEdge::TopLeft:
        return Qt::TopEdge | Qt::LeftEdge;
    case FrameEdge::BottomLeft:
        return Qt::BottomEdge | Qt::LeftEdge;
    case FrameEdge::TopRight:
        return Qt::TopEdge | Qt::RightEdge;
    case FrameEdge::BottomRight:
        break;
    }
    return Qt::BottomEdge | Qt::RightEdge;
}
} // namespace

std::optional<FrameEdge> FindFrameEdge(const QRect& window, QPoint point, bool onControl)
{
    if (!window.contains(point))
        return std::nullopt;

    const bool left = point.x() < window.left() + kZoneWidth;
    const bool top = point.y() < window.top() + kZoneWidth;
    const bool right = point.x() >= window.right() - kZoneWidth;
    const bool bottom = point.y() >= window.bottom() - kZoneWidth;
    const std::pair<bool, FrameEdge> zones[] = {
        {top && left, FrameEdge::TopLeft},     {bottom && right, FrameEdge::BottomRight},
        {top && right, FrameEdge::TopRight},   {bottom && left, FrameEdge::BottomLeft},
        {left && !onControl, FrameEdge::Left}, {right && !onControl, FrameEdge::Right},
        {top && !onControl, FrameEdge::Top},   {bottom && !onControl, FrameEdge::Bottom},
    };
    for (const auto& [holdsPoint, edge] : zones) {
        if (holdsPoint)
            return edge;
    }
    return std::nullopt;
}

Qt::CursorShape GetResizeCursor(FrameEdge edge)
{
    switch (edge) {
    case FrameEdge::Top:
    case FrameEdge::Bottom:
        return Qt::SizeVerCursor;
    case FrameEdge::Left:
    case FrameEdge::Right:
        return Qt::SizeHorCursor;
    case FrameEdge::TopLeft:
    case FrameEdge::BottomRight:
        return Qt::SizeFDiagCursor;
    case FrameEdge::BottomLeft:
    case FrameEdge::TopRight:
        break;
    }
    return Qt::SizeBDiagCursor;
}

QRect DragFrameEdge(const QRect& window, FrameEdge edge, QPoint mouse, QSize minimumSize)
{
    const Qt::Edges sides = GetSides(edge);
    const QSize least = minimumSize.expandedTo({1, 1});

    QRect dragged = window;
    if (sides.testFlag(Qt::LeftEdge) && window.right() - mouse.x() + 1 >= least.width())
        dragged.setLeft(mouse.x());
    if (sides.testFlag(Qt::TopEdge) && window.bottom() - mouse.y() + 1 >= least.height())
        dragged.setTop(mouse.y());
    if (sides.testFlag(Qt::RightEdge))
        dragged.setWidth(std::max(least.width(), mouse.x() - window.left()));
    if (sides.testFlag(Qt::BottomEdge))
        dragged.setHeight(std::max(least.height(), mouse.y() - window.top()));
    return dragged;
}

QRect PlaceOnScreen(const QRect& saved, const QRect& screen, QSize leastSize)
{
    // A size from a larger screen would put the window's buttons out of reach.
    const QSize size = saved.size().boundedTo(screen.size()).expandedTo(leastSize);
    const QPoint start =
        screen.contains(saved.topLeft())
            ? saved.topLeft()
            : screen.topLeft() + QPoint((screen.width() - size.width()) / 2, (screen.height() - size.height()) / 2);
    const auto keepOnScreen = [](int start, int length, int screenStart, int screenLength) {
        return std::max(screenStart, std::min(start, screenStart + screenLength - length));
    };
    return {QPoint(keepOnScreen(start.x(), size.width(), screen.left(), screen.width()),
                   keepOnScreen(start.y(), size.height(), screen.top(), screen.height())),
            size};
}
