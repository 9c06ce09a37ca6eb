#include "ui/widgets/PixmapWidget.h"

#include <QPainter>

PixmapWidget::PixmapWidget(const QString& path, QWidget* parent) : QWidget(parent)
{
    SetPicture(Picture(path));
}

void PixmapWidget::SetPicture(const Picture& picture)
{
    mPicture = picture;
    setFixedSize(mPicture.Size());
    update();
}

void PixmapWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mPicture.Draw(painter, 0, 0);
}
