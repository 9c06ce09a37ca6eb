#include "ui/widgets/VorskStylableLabel.h"

#include "ui/widgets/PlainText.h"
#include "ui/widgets/UIUtilities.h"

VorskStylableLabel::VorskStylableLabel(QWidget* parent) : VorskStylableLabel(QString(), parent) {}

VorskStylableLabel::VorskStylableLabel(const QString& text, QWidget* parent) : QLabel(parent)
{
    SetFont("Roboto Medium", 12);
    SetPlainText(*this, text);
}

void VorskStylableLabel::SetFont(const QString& family, int pixelSize, QFont::Style style, QFont::Weight weight)
{
    setFont(MakeFont(family, pixelSize, style, weight));
}

void VorskStylableLabel::SetTextColor(const QColor& color)
{
    SetPaletteColor(*this, QPalette::WindowText, color);
}

void VorskStylableLabel::SetElidedText(const QString& text, Qt::TextElideMode mode, int width)
{
    setText(fontMetrics().elidedText(text, mode, width));
}
