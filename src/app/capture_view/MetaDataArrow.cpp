#include "app/capture_view/MetaDataArrow.h"

#include "art/Palette.h"

#include <QPainter>

MetaDataArrow::MetaDataArrow(QWidget* parent, const QString& leftPath, const QString& rightPath,
                             const QString& smallRightPath)
    : QWidget(parent), mLeft(leftPath), mRight(rightPath), mSmallRight(smallRightPath)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedHeight(mLeft.Height());
}

void MetaDataArrow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(0, height() / 2, width(), 1, Palette::OnDarkStrong);

    const bool twoHeads = width() >= mLeft.Width() + mRight.Width();
    if (twoHeads)
        mLeft.Draw(painter, 0, 0);
    const Picture& right = twoHeads ? mRight : mSmallRight;
    right.Draw(painter, width() - right.Width(), 0);
}
