#include "ui/widgets/VorskStylableTextbox.h"

#include "art/Palette.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

VorskStylableTextbox::VorskStylableTextbox(const QString& normalPath, const QString& hoverPath, const QString& downPath,
                                           const QString& iconPath, QWidget* parent)
    : QLineEdit(parent), mIcon(Picture::Optional(iconPath))
{
    setObjectName("VorskStylableTextBox");
    const QString selector = "QLineEdit#" + objectName();
    const QString rules = BorderImageRule(selector, normalPath) + BorderImageRule(selector + ":hover", hoverPath) +
                          BorderImageRule(selector + ":focus", downPath);
    if (!rules.isEmpty())
        setStyleSheet(rules);
    SetFont("Lucida Grande", 8);
    if (!mIcon.IsNull())
        setTextMargins(mIcon.Width() + 13, 0, 0, 0);
}

void VorskStylableTextbox::SetFont(const QString& family, int pixelSize)
{
    setFont(MakeFont(family, pixelSize));
}

void VorskStylableTextbox::SetTextColor(const QColor& color)
{
    SetPaletteColor(*this, QPalette::Text, color);
    SetPaletteColor(*this, QPalette::PlaceholderText, Palette::WithAlpha(color, 128));
}

void VorskStylableTextbox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    mIcon.Draw(painter, 10, 7);
}
