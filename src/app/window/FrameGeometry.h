#pragma once

#include <QRect>

#include <optional>

// The side or corner by which the frameless main window is resized.
enum class FrameEdge { Top, Bottom, Left, Right, TopLeft, BottomLeft, TopRight, BottomRight };

// The resize zone of `window` that holds `point`. Where `point` lies on a control, a side's zone yields to it, so that
// a scroll bar or a button near the edge takes its press. A corner does not: it is the only grip for two sides at once,
// and the window keeps its controls' pictures out of the corners.
std::optional<FrameEdge> FindFrameEdge(const QRect& window, QPoint point, bool onControl);

Qt::CursorShape GetResizeCursor(FrameEdge edge);

// `window` with `edge` dragged to `mouse`. The opposite sides never move.
QRect DragFrameEdge(const QRect& window, FrameEdge edge, QPoint mouse, QSize minimumSize);

// `saved`, no smaller than `leastSize` and otherwise no larger than the screen, and centred on it unless its top-left
// corner lies there. It moves up and left as far as its whole frame needs to lie on the screen, but never past the
// screen's top-left corner, so that the title bar stays in reach where the least size does not fit.
QRect PlaceOnScreen(const QRect& saved, const QRect& screen, QSize leastSize);
