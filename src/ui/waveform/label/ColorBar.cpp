#include "ui/waveform/label/ColorBar.h"

#include <QPainter>

#include <array>

ColorBar::ColorBar(int colorIndex, QWidget* parent) : QWidget(parent)
{
    static constexpr std::array kNames{"black", "brown", "red", "orange", "yellow", "green", "blue", "violet"};
    const int color = colorIndex % static_cast<int>(kNames.size());
    if (color < 0)
        return;

    const auto slice = [&](const char* part) {
        return Picture(QStringLiteral("channel_label/color_bar/%1/%2.png").arg(part, kNames[color]));
    };
    mTopPicture = slice("top");
    mMiddlePicture = slice("center");
    mBottomPicture = slice("bottom");
}

void ColorBar::paintEvent(QPaintEvent*)
{
    const int x = width() - mTopPicture.Width();
    const int bottom = height() - mBottomPicture.Height();
    QPainter painter(this);
    mTopPicture.Draw(painter, x, 0);
    mMiddlePicture.DrawScaled(painter,
                              {x, mTopPicture.Height(), mMiddlePicture.Width(), bottom - mTopPicture.Height()});
    mBottomPicture.Draw(painter, x, bottom);
}
