#include "ui/widgets/StylablePushButton.h"

#include "art/Palette.h"
#include "ui/widgets/UIUtilities.h"

StylablePushButton::StylablePushButton(const QString& text, QWidget* parent) : StylablePushButton({}, {}, {}, parent)
{
    setText(text);
    SetFont("Roboto Medium", 12);
    SetTextColor(Palette::OnLight);
}

StylablePushButton::StylablePushButton(const QString& normalPath, const QString& hoverPath, const QString& downPath,
                                       QWidget* parent)
    : QPushButton(parent)
{
    setObjectName("StylablePushButton");
    const QString selector = "QPushButton#" + objectName();
    setStyleSheet(BorderImageRule(selector, normalPath) + BorderImageRule(selector + ":hover", hoverPath) +
                  BorderImageRule(selector + ":pressed", downPath));
}

void StylablePushButton::SetFont(const QString& family, int pixelSize)
{
    setFont(MakeFont(family, pixelSize));
}

void StylablePushButton::SetTextColor(const QColor& color)
{
    SetPaletteColor(*this, QPalette::ButtonText, color);
}
