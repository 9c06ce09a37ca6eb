#include "ui/waveform/label/ChannelLabelSideBar.h"

#include "art/Palette.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QPainter>
#include <QVBoxLayout>

ChannelLabelSideBar::ChannelLabelSideBar(int channelIndex, QWidget* parent) : QWidget(parent)
{
    auto* number = new VorskStylableLabel(QStringLiteral("%1").arg(channelIndex, 2, 10, QChar(u'0')));
    number->SetTextColor(Palette::OnDarkMuted);
    number->SetFont("Roboto Medium", 12);
    number->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    // The margins give way on a low screen.
    const auto addMargin = [layout](int height) {
        layout->addSpacerItem(new QSpacerItem(0, height, QSizePolicy::Minimum, QSizePolicy::Maximum));
    };
    addMargin(7);
    layout->addWidget(number, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(new PixmapWidget("channel_label/normal/side_bar/grip_icon.png", this), 0, Qt::AlignHCenter);
    addMargin(10);
    setFixedWidth(32);
}

void ChannelLabelSideBar::SetHoverState()
{
    mHovered = true;
    update();
}

void ChannelLabelSideBar::UnsetHoverState()
{
    mHovered = false;
    update();
}

void ChannelLabelSideBar::paintEvent(QPaintEvent*)
{
    const auto slice = [this](const char* name) {
        return Picture(QStringLiteral("channel_label/%1/side_bar/%2.png").arg(mHovered ? "hover" : "normal", name));
    };
    const Picture left = slice("left");
    const Picture top = slice("top");
    const Picture right = slice("right");
    const Picture bottom = slice("bottom");
    const int innerWidth = width() - left.Width() - right.Width();
    const int sideHeight = height() - bottom.Height();

    QPainter painter(this);
    left.DrawScaled(painter, {0, 0, left.Width(), sideHeight});
    top.DrawScaled(painter, {left.Width(), 0, innerWidth, top.Height()});
    bottom.DrawScaled(painter, {0, sideHeight, width(), bottom.Height()});
    slice("center").DrawScaled(painter, {left.Width(), top.Height(), innerWidth, sideHeight - top.Height()});
    right.DrawScaled(painter, {width() - right.Width(), 0, right.Width(), sideHeight});
}
