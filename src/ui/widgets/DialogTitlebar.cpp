#include "ui/widgets/DialogTitlebar.h"

#include "art/Palette.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>
#include <QMouseEvent>
#include <QPainter>

namespace {

Picture Slice(const QString& name)
{
    return Picture("dialog-art/title_bar/" + name + ".png");
}

} // namespace

DialogTitlebar::DialogTitlebar(QWidget* dialog) : QWidget(dialog), mTitle(new VorskStylableLabel(this))
{
    setFixedHeight(Slice("center").Height());
    mTitle->setAlignment(Qt::AlignCenter);
    mTitle->SetTextColor(Palette::OnLightStrong);
    mTitle->SetFont("Roboto Medium", 14);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 20, 0);
    layout->addWidget(mTitle);
}

void DialogTitlebar::SetTitle(const QString& title)
{
    mTitle->setText(title);
}

void DialogTitlebar::CloseSlot()
{
    window()->close();
}

void DialogTitlebar::mousePressEvent(QMouseEvent* event)
{
    mPressOffset = mapTo(window(), event->pos());
}

void DialogTitlebar::mouseMoveEvent(QMouseEvent* event)
{
    if (mPressOffset)
        window()->move(event->globalPosition().toPoint() - *mPressOffset);
}

void DialogTitlebar::mouseReleaseEvent(QMouseEvent*)
{
    mPressOffset.reset();
}

void DialogTitlebar::paintEvent(QPaintEvent*)
{
    const Picture left = Slice("left");
    const Picture right = Slice("right");
    QPainter painter(this);
    left.Draw(painter, 0, 0);
    Slice("center").DrawScaled(painter, rect().adjusted(left.Width(), 0, -right.Width(), 0));
    right.Draw(painter, width() - right.Width(), 0);
}
