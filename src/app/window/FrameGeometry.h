#pragma once

#include <QRect>

#include <optional>

// The side or corner by which the frameless main window is resized.
enum class FrameEdge { Top, Bottom, Left, Right, TopLeft, BottomLeft, TopRight, BottomRight };

// The resize zone of `window` that holds `point`.
std::optional<FrameEdge> FindFrameEdge(const QRect& window, QPoint point);

Qt::CursorShape GetResizeCursor(FrameEdge edge);

// `window` with `edge` dragged to `mouse`. The opposite sides never move.
QRect DragFrameEdge(const QRect& window, FrameEdge edge, QPoint mouse, QSize minimumSize);

// `saved`, no larger than the screen, and centred on it unless its top-left corner lies there.
QRect PlaceOnScreen(const QRect& saved, const QRect& screen);
