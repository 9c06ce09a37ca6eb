#include "ui/widgets/StretchablePixmap.h"

#include <QPainter>

SlicePaths SlicePaths::In(const QString& folder)
{
    return {folder + "/left.png", folder + "/center.png", folder + "/right.png"};
}

StretchablePixmap::StretchablePixmap(const SlicePaths& paths, Qt::Orientation orientation)
    : mLeft(paths.left), mCenter(paths.center), mRight(paths.right), mOrientation(orientation)
{
}

const QPixmap& StretchablePixmap::GetPixmap(int length, qreal devicePixelRatio)
{
    const int scale = qRound(mCenter.Pixmap(devicePixelRatio).devicePixelRatio());
    if (length != mBuiltLength || scale != mBuilt.devicePixelRatio()) {
        mBuilt = length > 0 ? Build(length, scale) : QPixmap();
        mBuiltLength = length;
    }
    return mBuilt;
}

void StretchablePixmap::Draw(QPainter& painter, QPoint topLeft, int length)
{
    const QPixmap& pixmap = GetPixmap(length, painter.device()->devicePixelRatio());
    DrawArt(painter, pixmap, {topLeft, pixmap.deviceIndependentSize().toSize()});
}

int StretchablePixmap::GetMinimumWidth() const
{
    return mLeft.Width() + mCenter.Width() + mRight.Width();
}

int StretchablePixmap::GetMinimumHeight() const
{
    return mLeft.Height() + mCenter.Height() + mRight.Height();
}

QPixmap StretchablePixmap::Build(int length, int scale) const
{
    const bool horizontal = mOrientation == Qt::Horizontal;
    const auto span = [&](int from, int to) {
        return horizontal ? QRect(from, 0, to - from, mCenter.Height()) : QRect(0, from, mCenter.Width(), to - from);
    };
    const int leftLength = horizontal ? mLeft.Width() : mLeft.Height();
    const int rightLength = horizontal ? mRight.Width() : mRight.Height();
    const int centerStart = std::min(leftLength, length * leftLength / (leftLength + rightLength));
    const int centerEnd = std::max(centerStart, length - rightLength);

    QPixmap pixmap(span(0, length).size() * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    mCenter.DrawTiled(painter, span(centerStart, centerEnd));
    painter.setClipRect(span(0, centerStart));
    mLeft.Draw(painter, 0, 0);
    painter.setClipRect(span(centerEnd, length));
    mRight.Draw(painter, span(length - rightLength, length).topLeft());
    painter.end();
    return pixmap;
}
