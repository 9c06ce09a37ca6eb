#include "ui/widgets/VorskStylableTextbox.h"

#include "art/Palette.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>

VorskStylableTextbox::VorskStylableTextbox(const QString& normalPath, const QString& hoverPath, const QString& downPath,
                                           const QString& iconPath, QWidget* parent)
    : QLineEdit(parent), mNormal(Picture::Optional(normalPath)), mHover(Picture::Optional(hoverPath)),
      mDown(Picture::Optional(downPath)), mIcon(Picture::Optional(iconPath))
{
    setObjectName("VorskStylableTextBox");
    if (!mHover.IsNull())
        setAttribute(Qt::WA_Hover);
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

const Picture& VorskStylableTextbox::Background() const
{
    if (hasFocus() && !mDown.IsNull())
        return mDown;
    if (underMouse() && !mHover.IsNull())
        return mHover;
    return mNormal;
}

void VorskStylableTextbox::paintEvent(QPaintEvent* event)
{
    {
        QPainter background(this);
        Background().DrawScaled(background, rect());
    }
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    mIcon.Draw(painter, 10, 7);
}
