#include "generator/Glyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace Art {
namespace {

// A slanted line is spread over two pixels and looks lighter than a straight one of the same width.
constexpr qreal kSlantedStroke = 1.3;

QSize Oriented(QSize pointingRight, Side side)
{
    return side == Left || side == Right ? pointingRight : pointingRight.transposed();
}

QByteArray Path(const char* pattern, qreal first, qreal second)
{
    return QString(pattern).arg(first).arg(second).toUtf8();
}

} // namespace

Shape Chevron(QColor color, Side pointing)
{
    return Centered(Oriented({5, 9}, pointing),
                    {Pointing(pointing, {Line(color, "M0.4 0.4 L4 4 L0.4 7.6", kSlantedStroke)})});
}

Shape Triangle(QColor color, Side pointing, int base)
{
    return Centered(Oriented({(base + 1) / 2, base}, pointing),
                    {Pointing(pointing, {Solid(color, Path("M0 0 L%1 %1 L0 %2 Z", base / 2.0, base))})});
}

Shape Cross(QColor color, int size)
{
    return Centered({size, size}, {Line(color, Path("M%1 %1 L%2 %2 M%2 %1 L%1 %2", 0.3, size - 1.3), kSlantedStroke)});
}

Shape Plus(QColor color, int size)
{
    const int middle = size / 2;
    return Centered({size, size}, {Line(color, Path("M0 %1 H%2 M%1 0 V%2", middle, size - 1))});
}

Shape Check(QColor color)
{
    return Centered({10, 8}, {Line(color, "M0.7 3.7 L3 6 L8.3 0.7", 1.6)});
}

Shape Gear(QColor color, int size)
{
    // Drawn on a grid of 14, around the origin.
    QPainterPath wheel;
    wheel.addEllipse(QPointF(), 5, 5);
    QPainterPath tooth;
    tooth.addPolygon(QPolygonF({{-1.6, -4}, {-1, -7}, {1, -7}, {1.6, -4}, {-1.6, -4}}));
    QPainterPath hole;
    hole.addEllipse(QPointF(), 2.4, 2.4);

    // Path operations flatten curves, so they are done at a size where that cannot be seen.
    const QTransform large = QTransform::fromScale(100, 100);
    QPainterPath gear = large.map(wheel);
    for (int degrees = 0; degrees < 360; degrees += 45)
        gear += QTransform(large).rotate(degrees).map(tooth);
    gear = large.inverted().map(gear - large.map(hole)).translated(7, 7);

    const Shape fill = [=](QPainter& painter, QSize) { painter.fillPath(gear, color); };
    return Centered({size, size}, {Scaled({14, 14}, {fill})});
}

Shape Magnifier(QColor color)
{
    return Centered({13, 13}, {Ring(color, 5, 5, 5, kSlantedStroke), Line(color, "M8.4 8.4 L11.3 11.3", 1.6)});
}

Shape Grip(QColor color, int columns, int rows)
{
    Shapes dots;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column)
            dots.push_back(Rect(color, column * 4, row * 4, 2, 2, 0.6));
    }
    return Centered({columns * 4 - 2, rows * 4 - 2}, dots);
}

} // namespace Art
