#include "ui/waveform/sidebar/SidebarScrollbar.h"

#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QMouseEvent>

#include <algorithm>
#include <cstdint>

namespace {
constexpr int kBarWidth = 15;
constexpr int kRightMargin = 3;
constexpr auto kCenterPicture = "SidebarScrollBar/center.png";
} // namespace

SidebarScrollbar::SidebarScrollbar(QWidget* parent)
    : QWidget(parent),
      mSlider(new VorskStretchableButton(
          this, {"SidebarScrollBar/top.png", kCenterPicture, "SidebarScrollBar/bottom.png"}, Qt::Vertical))
{
    setFixedWidth(kBarWidth);
    mSlider->setObjectName("VorskScrollBarSlider");
    mSlider->setFixedSize(Picture(kCenterPicture).Width(), mSlider->GetMinimumHeight());
    mSlider->SetPropagateMouseEvents(true);
    PlaceAtRightEdge();
}

void SidebarScrollbar::SetSliderRangeSlot(int start, int end, int maxVisibleItems)
{
    mVisibleLength = std::max(0, maxVisibleItems);
    const std::int64_t length = std::int64_t{end} - start;
    mSlider->setVisible(length > 0);
    if (length <= 0)
        return;

    const int least = mSlider->GetMinimumHeight();
    const std::int64_t spare = std::max(0, height() - least);
    mSlider->setFixedHeight(least + static_cast<int>(spare * std::min<std::int64_t>(mVisibleLength, length) / length));
    PlaceSlider(std::min(mSlider->y(), height() - mSlider->height()));
}

void SidebarScrollbar::MoveSlider(int delta)
{
    MoveSliderTo(mSlider->y() + delta);
}

void SidebarScrollbar::SetSliderLocation(int current, int top, int bottom)
{
    const std::int64_t scrollable = std::int64_t{bottom} - top - mVisibleLength;
    if (scrollable <= 0) {
        PlaceSlider(0);
        return;
    }
    PlaceSlider(static_cast<int>(GetLowestTop() * std::clamp<std::int64_t>(current, 0, scrollable) / scrollable));
}

void SidebarScrollbar::PlaceAtRightEdge()
{
    PlaceSlider(0);
}

void SidebarScrollbar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || mSlider->isHidden() || !mSlider->geometry().contains(event->pos()))
        return;
    mGrabOffset = mSlider->y() - event->pos().y();
    emit sliderDownSignal();
}

void SidebarScrollbar::mouseMoveEvent(QMouseEvent* event)
{
    if (mGrabOffset)
        MoveSliderTo(event->pos().y() + *mGrabOffset);
}

void SidebarScrollbar::mouseReleaseEvent(QMouseEvent*)
{
    mGrabOffset.reset();
}

int SidebarScrollbar::GetLowestTop() const
{
    return height() - mSlider->height() - 1;
}

void SidebarScrollbar::MoveSliderTo(int top)
{
    const int position = std::min(std::max(0, top), GetLowestTop());
    PlaceSlider(position);
    emit sliderMoveSignal(position, 0, GetLowestTop());
}

void SidebarScrollbar::PlaceSlider(int top)
{
    mSlider->move(kBarWidth - kRightMargin - mSlider->width(), std::max(0, top));
}
