#include "ui/waveform/sidebar/SidebarList.h"

#include "ui/waveform/sidebar/SidebarScrollbar.h"

#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>

namespace {
constexpr int kLeastWidth = 220;
constexpr int kSliderPixelsPerNotch = 19;
} // namespace

SidebarList::SidebarList(QWidget* parent)
    : QWidget(parent), mContent(new QWidget(this)), mEntryLayout(new QVBoxLayout(mContent)),
      mScrollBar(new SidebarScrollbar(this))
{
    setMinimumWidth(kLeastWidth);
    mEntryLayout->setContentsMargins({});
    mEntryLayout->setSpacing(1);
    mEntryLayout->setSizeConstraint(QLayout::SetNoConstraint);
    mScrollBar->hide();
    connect(mScrollBar, &SidebarScrollbar::sliderMoveSignal, this, &SidebarList::SetScrollBarLocationSlot);
}

void SidebarList::SetSession(const std::shared_ptr<Session>& session)
{
    mOffsets[mSession] = mOffset;
    mSession = session;
    mOffset = mOffsets[mSession];
    UpdateScrollBarSizeSlot();
}

void SidebarList::ScrollToEnd()
{
    mOffset = GetHiddenHeight();
    UpdateScrollBarSizeSlot();
}

void SidebarList::ScrollTo(QWidget* entry)
{
    UpdateScrollBarSizeSlot();
    mEntryLayout->activate();
    mOffset = std::min(std::max(GetShownOffset(), entry->y() + entry->height() - height()), entry->y());
    UpdateScrollBarSizeSlot();
}

// Having no layout of its own, the list is sent a layout request when its entries' size changes, but only while it
// shows.
bool SidebarList::event(QEvent* event)
{
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show)
        UpdateScrollBarSizeSlot();
    return QWidget::event(event);
}

void SidebarList::resizeEvent(QResizeEvent*)
{
    UpdateScrollBarSizeSlot();
}

void SidebarList::wheelEvent(QWheelEvent* event)
{
    const int pixels = -event->angleDelta().y() * kSliderPixelsPerNotch / QWheelEvent::DefaultDeltasPerStep;
    if (mScrollBar->isVisible() && pixels != 0)
        mScrollBar->MoveSlider(pixels);
}

int SidebarList::GetContentHeight() const
{
    return mEntryLayout->sizeHint().height();
}

int SidebarList::GetHiddenHeight() const
{
    return std::max(0, GetContentHeight() - height());
}

int SidebarList::GetShownOffset() const
{
    return std::min(mOffset, GetHiddenHeight());
}

void SidebarList::UpdateScrollBarSizeSlot()
{
    const int barWidth = GetHiddenHeight() > 0 ? mScrollBar->width() : 0;
    mContent->setGeometry(0, -GetShownOffset(), width() - barWidth, GetContentHeight());

    mScrollBar->setVisible(GetHiddenHeight() > 0);
    mScrollBar->setGeometry(width() - mScrollBar->width(), 0, mScrollBar->width(), height());
    mScrollBar->SetSliderRangeSlot(0, GetContentHeight(), height());
    mScrollBar->SetSliderLocation(mOffset, 0, GetContentHeight());
}

void SidebarList::SetScrollBarLocationSlot(int current, int top, int bottom)
{
    if (bottom <= top)
        return;
    mOffset = GetHiddenHeight() * (current - top) / (bottom - top);
    mContent->move(0, -mOffset);
}
