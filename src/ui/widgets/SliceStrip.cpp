#include "ui/widgets/SliceStrip.h"

#include "ui/widgets/Picture.h"

#include <QPainter>

SliceStrip::SliceStrip(const SlicePaths& slices, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), mPicture(slices, orientation), mOrientation(orientation)
{
    const Picture center(slices.center);
    if (orientation == Qt::Horizontal)
        setFixedHeight(center.Height());
    else
        setFixedWidth(center.Width());
}

void SliceStrip::SetSlices(const SlicePaths& slices)
{
    mPicture = StretchablePixmap(slices, mOrientation);
    update();
}

void SliceStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mPicture.Draw(painter, {0, 0}, mOrientation == Qt::Horizontal ? width() : height());
}
