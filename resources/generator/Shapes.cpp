#include "generator/Shapes.h"

#include "generator/PathParser.h"

#include <QPainter>
#include <QPainterPath>

namespace Art {
namespace {

// Draws the shapes after a step that sets the painter up and returns the canvas that they get.
Shape Group(Shapes shapes, std::function<QSize(QPainter&, QSize)> prepare)
{
    return [shapes = std::move(shapes), prepare = std::move(prepare)](QPainter& painter, QSize canvas) {
        painter.save();
        const QSize inner = prepare(painter, canvas);
        for (const Shape& shape : shapes)
            shape(painter, inner);
        painter.restore();
    };
}

QPainterPath RoundedPath(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

Shape FilledPath(QColor color, QPainterPath path)
{
    return [=](QPainter& painter, QSize) { painter.fillPath(path, color); };
}

void SetTextStyle(QPainter& painter, QColor color, int pixelSize)
{
    QFont font("Roboto");
    font.setWeight(QFont::Medium);
    font.setPixelSize(pixelSize);
    font.setStyleStrategy(QFont::NoSubpixelAntialias);
    painter.setFont(font);
    painter.setPen(color);
}

} // namespace

Shape Fill(QColor color)
{
    return [=](QPainter& painter, QSize canvas) { painter.fillRect(QRect({}, canvas), color); };
}

Shape Edge(QColor color, int sides)
{
    return [=](QPainter& painter, QSize canvas) {
        if (sides & Left)
            painter.fillRect(0, 0, 1, canvas.height(), color);
        if (sides & Top)
            painter.fillRect(0, 0, canvas.width(), 1, color);
        if (sides & Right)
            painter.fillRect(canvas.width() - 1, 0, 1, canvas.height(), color);
        if (sides & Bottom)
            painter.fillRect(0, canvas.height() - 1, canvas.width(), 1, color);
    };
}

Shape Box(QColor fill, QColor outline, qreal radius, QMargins insets)
{
    return [=](QPainter& painter, QSize canvas) {
        const QRectF outer = QRect({}, canvas).marginsRemoved(insets);
        if (outline.alpha() == 0) {
            painter.fillPath(RoundedPath(outer, radius), fill);
            return;
        }
        // The fill ends under the outline, so that it leaves no fringe at the corners.
        const QPainterPath path = RoundedPath(outer.adjusted(0.5, 0.5, -0.5, -0.5), std::max(radius - 0.5, 0.0));
        painter.fillPath(path, fill);
        painter.strokePath(path, QPen(outline, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    };
}

Shape Text(QColor color, const char* text, int pixelSize)
{
    return [=, text = QString(text)](QPainter& painter, QSize canvas) {
        SetTextStyle(painter, color, pixelSize);
        const QFontMetricsF metrics(painter.font());
        const QPoint origin(qRound((canvas.width() - metrics.horizontalAdvance(text)) / 2),
                            qRound((canvas.height() + metrics.capHeight()) / 2));
        painter.drawText(origin, text);
    };
}

Shape Rect(QColor color, qreal x, qreal y, qreal width, qreal height, qreal radius)
{
    return FilledPath(color, RoundedPath({x, y, width, height}, radius));
}

Shape Disc(QColor color, qreal centerX, qreal centerY, qreal radius)
{
    return Ring(color, centerX, centerY, radius, radius);
}

Shape Ring(QColor color, qreal centerX, qreal centerY, qreal radius, qreal width)
{
    QPainterPath path;
    path.addEllipse({centerX, centerY}, radius, radius);
    path.addEllipse({centerX, centerY}, radius - width, radius - width);
    return FilledPath(color, path);
}

Shape Solid(QColor color, const char* path)
{
    return FilledPath(color, ParsePath(path));
}

Shape Line(QColor color, const char* path, qreal width)
{
    return [=, centered = ParsePath(path).translated(0.5, 0.5)](QPainter& painter, QSize) {
        painter.strokePath(centered, QPen(color, width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    };
}

Shape TextAt(QColor color, const char* text, int pixelSize, qreal x, qreal baseline)
{
    return [=, text = QString(text)](QPainter& painter, QSize) {
        SetTextStyle(painter, color, pixelSize);
        painter.drawText(QPointF(x, baseline), text);
    };
}

Shape Within(int x, int y, int width, int height, Shapes shapes)
{
    return Group(std::move(shapes), [=](QPainter& painter, QSize) {
        painter.translate(x, y);
        return QSize(width, height);
    });
}

Shape Centered(QSize size, Shapes shapes)
{
    return Group(std::move(shapes), [=](QPainter& painter, QSize canvas) {
        painter.translate(QPoint((canvas.width() - size.width()) / 2, (canvas.height() - size.height()) / 2));
        return size;
    });
}

Shape Scaled(QSize size, Shapes shapes)
{
    return Group(std::move(shapes), [=](QPainter& painter, QSize canvas) {
        painter.scale(qreal(canvas.width()) / size.width(), qreal(canvas.height()) / size.height());
        return size;
    });
}

Shape Mirrored(Shapes shapes)
{
    return Group(std::move(shapes), [](QPainter& painter, QSize canvas) {
        painter.setTransform(QTransform(-1, 0, 0, 1, canvas.width(), 0), true);
        return canvas;
    });
}

Shape Flipped(Shapes shapes)
{
    return Group(std::move(shapes), [](QPainter& painter, QSize canvas) {
        painter.setTransform(QTransform(1, 0, 0, -1, 0, canvas.height()), true);
        return canvas;
    });
}

Shape Pointing(Side side, Shapes shapes)
{
    if (side == Left)
        return Mirrored(std::move(shapes));
    if (side == Top)
        return Flipped({Pointing(Bottom, std::move(shapes))});
    return Group(std::move(shapes), [=](QPainter& painter, QSize canvas) {
        if (side == Right)
            return canvas;
        painter.setTransform(QTransform(0, 1, 1, 0, 0, 0), true);
        return canvas.transposed();
    });
}

Shape Faded(qreal opacity, Shapes shapes)
{
    return Group(std::move(shapes), [=](QPainter& painter, QSize canvas) {
        painter.setOpacity(painter.opacity() * opacity);
        return canvas;
    });
}

Shape Erased(Shapes shapes)
{
    return Group(std::move(shapes), [](QPainter& painter, QSize canvas) {
        painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        return canvas;
    });
}

QColor Mix(QColor from, QColor to, qreal share)
{
    const auto mix = [=](int a, int b) { return qRound(a + (b - a) * share); };
    return {mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()),
            mix(from.alpha(), to.alpha())};
}

} // namespace Art
