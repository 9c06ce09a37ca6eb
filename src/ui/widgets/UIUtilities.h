#pragma once

#include <QFont>
#include <QPalette>
#include <QRegion>

#include <functional>

class QEvent;
class QPainter;
class QWidget;

// The point size of a font that is that many pixels high at 96 dots per inch, rounded down.
int PixelsToPoints(int pixels);

// The one way to make a font. It knows which built-in face stands for "Roboto Medium", "Lucida Grande" and the rest.
QFont MakeFont(const QString& family, int pixelSize, QFont::Style style = QFont::StyleNormal,
               QFont::Weight weight = QFont::Normal);

// Gives one role of the widget's palette the colour, whether the widget is active, inactive or disabled.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color);

// Masks for translucent windows, whose unpainted parts turn black on a desktop that has no compositor: the pixels that
// the painting at least half covers, and those of a rounded rectangle.
QRegion PaintedRegion(QSize size, const std::function<void(QPainter&)>& paint);
QRegion RoundedRegion(const QRect& rect, int radius);

// Where the widget is on the desktop.
QRect GlobalRect(const QWidget& widget);

// Whether the event is a press of Escape, or Qt asking whether that key is wanted before a shortcut takes it.
bool IsEscapeEvent(const QEvent& event);

// A style rule that stretches the picture behind whatever the selector names; nothing for an empty path.
QString BorderImageRule(const QString& selector, const QString& path);
