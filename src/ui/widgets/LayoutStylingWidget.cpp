#include "ui/widgets/LayoutStylingWidget.h"

#include <QPainter>

LayoutStylingWidget::LayoutStylingWidget(const QString& path, QWidget* parent) : QWidget(parent), mPicture(path)
{
    setObjectName("LayoutStylingWidget");
}

void LayoutStylingWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    mPicture.DrawScaled(painter, rect());
}
