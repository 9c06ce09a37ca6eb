#pragma once

#include <QColor>
#include <QMargins>
#include <QSize>

#include <functional>
#include <vector>

class QPainter;

namespace Art {

// Draws on a canvas of the given size. All measures are device-independent pixels.
using Shape = std::function<void(QPainter&, QSize canvas)>;

// Drawn in order, the first at the back.
using Shapes = std::vector<Shape>;

enum Side { Left = 1, Top = 2, Right = 4, Bottom = 8 };

inline constexpr int kControlRadius = 3;
inline constexpr int kWindowRadius = 4;

// Shapes that take their size from the canvas.

Shape Fill(QColor color);
// A one-pixel line along each of the sides, as in Left | Top.
Shape Edge(QColor color, int sides);
// A rounded rectangle with a one-pixel outline, which may be Clear. The insets are left, top, right, bottom; a negative
// one pushes that side off the canvas, so that it is square and open.
Shape Box(QColor fill, QColor outline, qreal radius = kControlRadius, QMargins insets = {});
// Centred on the canvas, in Roboto Medium.
Shape Text(QColor color, const char* text, int pixelSize);

// Shapes with a place of their own. Whole numbers lie between pixels.

Shape Rect(QColor color, qreal x, qreal y, qreal width, qreal height, qreal radius = 0);
Shape Disc(QColor color, qreal centerX, qreal centerY, qreal radius);
// The radius is the outer one.
Shape Ring(QColor color, qreal centerX, qreal centerY, qreal radius, qreal width = 1);
// A filled path. It is written as in SVG, with the commands M, L, H, V, Q, C and Z; in lower case they are relative.
Shape Solid(QColor color, const char* path);
// A stroked path. Here whole numbers are the middles of pixels, so "M0 2 H4" colours exactly five pixels of row 2.
Shape Line(QColor color, const char* path, qreal width = 1);
Shape TextAt(QColor color, const char* text, int pixelSize, qreal x, qreal baseline);

// Shapes made of other shapes.

// Gives the shapes that part of the canvas as a canvas of their own.
Shape Within(int x, int y, int width, int height, Shapes shapes);
// The same in the middle, on whole pixels.
Shape Centered(QSize size, Shapes shapes);
// Stretches shapes that were drawn for a canvas of that size over the real one.
Shape Scaled(QSize size, Shapes shapes);
Shape Mirrored(Shapes shapes); // left for right
Shape Flipped(Shapes shapes);  // top for bottom
// Turns shapes that were drawn pointing right.
Shape Pointing(Side side, Shapes shapes);
Shape Faded(qreal opacity, Shapes shapes);
// Cuts the shapes out of what is already drawn.
Shape Erased(Shapes shapes);

// The colour that lies that share of the way from one to the other.
QColor Mix(QColor from, QColor to, qreal share);

} // namespace Art
