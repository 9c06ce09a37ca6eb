#include "ui/waveform/tabs/Tab.h"

#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {
constexpr int kSlideMilliseconds = 250;
}

Tab::Looks Tab::LoadLooks(const QString& suffix)
{
    const auto load = [&](const QString& look) {
        const auto path = [&](const QString& slice) {
            return QString("tabs-win/%1/%2%3.png").arg(look, slice, suffix);
        };
        return StretchablePixmap({path("left"), path("center"), path("right")});
    };
    return {load("active"), load("inactive"), load("inactive_over")};
}

Tab::Tab(std::uint32_t tabId, Looks looks, QWidget* parent)
    : QWidget(parent), mTabId(tabId), mLooks(std::move(looks)), mSlide(this, "pos")
{
    setAttribute(Qt::WA_Hover);
    setFixedHeight(mLooks.mActive.GetCenterHeight());
    mSlide.setDuration(kSlideMilliseconds);
    mSlide.setEasingCurve(QEasingCurve::OutCubic);
}

void Tab::SetTabState(bool active)
{
    mActive = active;
    update();
}

void Tab::SetTabWidth(int width)
{
    setFixedWidth(width);
}

void Tab::MoveTo(int x)
{
    mSlide.stop();
    move(x, 0);
}

void Tab::SlideTo(int x)
{
    mSlide.stop();
    mSlide.setStartValue(pos());
    mSlide.setEndValue(QPoint(x, 0));
    mSlide.start();
}

void Tab::SetLooks(Looks looks)
{
    mLooks = std::move(looks);
    update();
}

void Tab::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mPressed = true;
    event->ignore();
}

void Tab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && std::exchange(mPressed, false))
        emit clickedSignal();
    event->ignore();
}

void Tab::paintEvent(QPaintEvent*)
{
    StretchablePixmap& inactive = underMouse() ? mLooks.mHover : mLooks.mInactive;
    QPainter painter(this);
    (mActive ? mLooks.mActive : inactive).Draw(painter, {0, 0}, width());
}
