#pragma once

#include <QFont>
#include <QPalette>
#include <QRegion>

class QWidget;

// The point size of a font that is that many pixels high at 96 dots per inch, rounded down.
int PixelsToPoints(int pixels);

// The one way to make a font. It knows which built-in face stands for "Roboto Medium", "Lucida Grande" and the rest.
QFont MakeFont(const QString& family, int pixelSize, QFont::Style style = QFont::StyleNormal,
               QFont::Weight weight = QFont::Normal);

// Gives one role of the widget's palette the colour, whether the widget is active, inactive or disabled.
void SetPaletteColor(QWidget& widget, QPalette::ColorRole role, const QColor& color);

// The pixels of a rounded rectangle. As the mask of a translucent window it keeps the corners from turning black on a
// desktop that has no compositor.
QRegion RoundedRegion(const QRect& rect, int radius);

// Where the widget is on the desktop.
QRect GlobalRect(const QWidget& widget);
