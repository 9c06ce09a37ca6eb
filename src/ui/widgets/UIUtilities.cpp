#include "ui/widgets/UIUtilities.h"

#include "ui/widgets/Picture.h"

#include <QBitmap>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

int PixelsToPoints(int pixels)
{
    return static_cast<int>(pixels / 96.0 * 72);
}

QFont MakeFont(const QString& family, int pixelSize, QFont::Style style, QFont::Weight weight)
{
    // Substituting here, and not only when a family is missing, gives every desktop the same text widths. Qt keeps
    // substitutes in lower case, and loads a font once for each spelling of its family, so every family is spelt so.
    const QStringList substitutes = QFont::substitutes(family);
    QFont font(substitutes.value(0, family).toLower(), PixelsToPoints(pixelSize));
    font.setStyle(style);
    font.setWeight(family == "Roboto Medium" ? std::max(weight, QFont::Medium) : weight);
    return font;
}

void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color)
{
    QPalette palette = widget.palette();
    palette.setColor(role, color);
    widget.setPalette(palette);
}

QRegion PaintedRegion(QSize size, const std::function<void(QPainter&)>& paint)
{
    if (size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return QBitmap::fromImage(image.createAlphaMask(Qt::ThresholdAlphaDither));
}

QRegion RoundedRegion(const QRect& rect, int radius)
{
    const auto paint = [&](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(QRect({}, rect.size()), radius, radius);
    };
    return PaintedRegion(rect.size(), paint).translated(rect.topLeft());
}

QRect GlobalRect(const QWidget& widget)
{
    return {widget.mapToGlobal(QPoint()), widget.size()};
}

bool IsEscapeEvent(const QEvent& event)
{
    return (event.type() == QEvent::KeyPress || event.type() == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent&>(event).key() == Qt::Key_Escape;
}

QString BorderImageRule(const QString& selector, const QString& path)
{
    return path.isEmpty() ? QString() : selector + " { border-image: url( " + Picture::ResourcePath(path) + "); }";
}
