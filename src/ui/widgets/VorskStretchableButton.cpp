#include "ui/widgets/VorskStretchableButton.h"

#include "ui/widgets/UIUtilities.h"

#include <QPainter>

namespace {

QPixmap Recolored(QPixmap pixmap, const QColor& color)
{
    QPainter painter(&pixmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return pixmap;
}

} // namespace

VorskStretchableButton::VorskStretchableButton(QWidget* parent, const SlicePaths& slices, Qt::Orientation orientation)
    : VorskButton(parent), mOrientation(orientation), mDisabled(slices, orientation), mNormal(mDisabled),
      mHover(mDisabled), mDown(mDisabled)
{
    FitToContents();
}

void VorskStretchableButton::SetNormalImages(const SlicePaths& slices)
{
    mNormal = StretchablePixmap(slices, mOrientation);
}

void VorskStretchableButton::SetHoverImages(const SlicePaths& slices)
{
    mHover = StretchablePixmap(slices, mOrientation);
}

void VorskStretchableButton::SetDownImages(const SlicePaths& slices)
{
    mDown = StretchablePixmap(slices, mOrientation);
}

void VorskStretchableButton::SetDisabledImages(const SlicePaths& slices)
{
    mDisabled = StretchablePixmap(slices, mOrientation);
}

void VorskStretchableButton::SetText(const QString& text)
{
    mText = text;
    setAccessibleName(text);
    FitToContents();
}

void VorskStretchableButton::SetFont(const QString& family, int pixelSize)
{
    setFont(MakeFont(family, pixelSize));
    FitToContents();
}

void VorskStretchableButton::SetMargin(int margin)
{
    mMargin = margin;
    FitToContents();
}

void VorskStretchableButton::SetIcon(const QString& path)
{
    mIcon = Picture::Optional(path);
    FitToContents();
}

void VorskStretchableButton::SetSelected(bool selected)
{
    mSelected = selected;
    update();
}

int VorskStretchableButton::GetMinimumWidth() const
{
    int contents = mIcon.IsNull() ? 0 : mMargin;
    if (!mText.isEmpty())
        contents += mIcon.Width() + fontMetrics().horizontalAdvance(mText) + 2 * mMargin;
    return std::max(contents, mNormal.GetMinimumWidth());
}

void VorskStretchableButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    CurrentSlices().Draw(painter, {}, mOrientation == Qt::Horizontal ? width() : height());
    if (mOrientation == Qt::Vertical)
        return;

    const int textLeft = mIcon.IsNull() ? mMargin : 2 * mMargin + mIcon.Width();
    const int flags = (mAlignLeft ? Qt::AlignLeft : Qt::AlignHCenter) | Qt::AlignVCenter;
    painter.setPen(CurrentTextColor());
    painter.drawText(rect().adjusted(textLeft, 0, -mMargin, 0), flags | Qt::TextSingleLine | Qt::TextDontClip, mText);
    if (!mIcon.IsNull())
        DrawIcon(painter);
}

StretchablePixmap& VorskStretchableButton::CurrentSlices()
{
    if (!isEnabled())
        return mDisabled;
    if (mSelected || IsPressed())
        return mDown;
    return IsHovered() ? mHover : mNormal;
}

const QColor& VorskStretchableButton::CurrentTextColor() const
{
    if (!isEnabled())
        return mDisabledTextColor;
    return IsHovered() ? mHoverTextColor : mTextColor;
}

void VorskStretchableButton::DrawIcon(QPainter& painter) const
{
    const QPoint topLeft(mMargin != 0 ? mMargin : (width() - mIcon.Width()) / 2, (height() - mIcon.Height()) / 2);
    const QPixmap& icon = mIcon.Pixmap(painter.device()->devicePixelRatio());
    const bool recolor = mIconFollowsTextColor && (IsHovered() || !isEnabled());
    DrawArt(painter, recolor ? Recolored(icon, CurrentTextColor()) : icon, {topLeft, mIcon.Size()});
}

void VorskStretchableButton::FitToContents()
{
    setMinimumSize(GetMinimumWidth(), mNormal.GetCenterHeight());
    update();
}
