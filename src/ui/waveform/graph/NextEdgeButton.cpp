#include "ui/waveform/graph/NextEdgeButton.h"

#include "art/Palette.h"

#include <QPainter>

namespace {

constexpr int kButtonWidth = 13;
constexpr int kFlashMilliseconds = 400;
constexpr int kHighlightHeight = 5;

QColor White(int alpha)
{
    return Palette::WithAlpha(Qt::white, alpha);
}

} // namespace

NextEdgeButton::NextEdgeButton(bool left)
    : mArrowPicture(left ? "arrows/next_left_edge.png" : "arrows/next_right_edge.png")
{
    setMinimumWidth(kButtonWidth);
    setMouseTracking(true);
}

void NextEdgeButton::Flash()
{
    if (mFlashTimer.isActive())
        return;
    mFlashTimer.start(kFlashMilliseconds, this);
    update();
}

void NextEdgeButton::timerEvent(QTimerEvent*)
{
    mFlashTimer.stop();
    update();
}

void NextEdgeButton::paintEvent(QPaintEvent*)
{
    if (!IsHovered() && !mFlashTimer.isActive())
        return;

    QPainter painter(this);
    // The last line belongs to the seam between the rows.
    const QRect body(0, 0, width(), height() - 1);
    painter.fillRect(body, White(191));
    for (const QRect& side : QRegion(body).subtracted(body.adjusted(1, 1, -1, -1)))
        painter.fillRect(side, White(128));

    QLinearGradient highlight(0, 0, 0, kHighlightHeight);
    highlight.setColorAt(0, White(127));
    highlight.setColorAt(1, White(0));
    painter.fillRect(0, 0, width(), kHighlightHeight, highlight);

    mArrowPicture.Draw(painter, width() / 2 - mArrowPicture.Width() / 2, height() / 2 - mArrowPicture.Height() / 2);
}
