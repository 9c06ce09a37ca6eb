#include "ui/widgets/VorskBitmapButton.h"

#include <QPainter>

VorskBitmapButton::VorskBitmapButton(QWidget* parent, const QString& disabledPath, const QString& normalPath,
                                     const QString& hoverPath, const QString& downPath)
    : VorskButton(parent)
{
    UpdateImages(disabledPath, normalPath, hoverPath, downPath);
}

void VorskBitmapButton::UpdateImages(const QString& disabledPath, const QString& normalPath, const QString& hoverPath,
                                     const QString& downPath)
{
    mDisabled = Picture(disabledPath);
    SetNormalPixmap(Picture(normalPath));
    mHover = Picture(hoverPath);
    mDown = Picture(downPath);
}

void VorskBitmapButton::SetNormalPixmap(const Picture& picture)
{
    mNormal = picture;
    setFixedSize(mNormal.Size());
    update();
}

void VorskBitmapButton::SetOverlayImage(const QString& path, bool show)
{
    mOverlay = show ? Picture::Optional(path) : Picture();
    update();
}

void VorskBitmapButton::SetForceDown(bool forceDown)
{
    mForceDown = forceDown;
    update();
}

void VorskBitmapButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CurrentPicture().Draw(painter, 0, 0);
    mOverlay.DrawCentered(painter, rect());
}

const Picture& VorskBitmapButton::CurrentPicture() const
{
    if (mForceDown)
        return mDown;
    if (!isEnabled())
        return mDisabled;
    if (!IsHovered())
        return mNormal;
    return IsPressed() ? mDown : mHover;
}
