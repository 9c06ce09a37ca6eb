#include "ui/waveform/tabs/TabBar.h"

#include "art/Palette.h"
#include "foundation/VorskDebug.h"
#include "ui/waveform/tabs/CaptureTab.h"
#include "ui/waveform/tabs/StandardTab.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <utility>

namespace {
constexpr int kCaptureTabLeft = 15;
constexpr int kScrollButtonMargin = 3;
constexpr int kSpaceBelowTabs = 4;
constexpr int kCornerRadius = 5;

VorskBitmapButton* CreateScrollButton(QWidget* parent, const QString& side)
{
    const QString folder = "buttons/tabs/group-" + side;
    auto* button = new VorskBitmapButton(parent, folder + "/normal.png", folder + "/normal.png", folder + "/over.png",
                                         folder + "/down.png");
    button->setObjectName("TabScroll-" + side);
    button->setToolTip("See more tabs to the " + side);
    return button;
}
} // namespace

TabBar::TabBar(QWidget* parent)
    : QWidget(parent), mCaptureTab(new CaptureTab(this)), mLeftButton(CreateScrollButton(this, "left")),
      mRightButton(CreateScrollButton(this, "right"))
{
    setFixedHeight(mCaptureTab->height() + kSpaceBelowTabs);
    mCaptureTab->setToolTip("Capture tab (Use this tab to collect new data)");
    mCaptureTab->MoveTo(kCaptureTabLeft);

    connect(mCaptureTab, &Tab::clickedSignal, this, [this] { TabClickedSlot(kCaptureTabId); });
    connect(mCaptureTab, &CaptureTab::PinClickedSignal, this, &TabBar::PinSignal);
    connect(mLeftButton, &VorskButton::mouseClicked, this, &TabBar::LeftButtonClickedSlot);
    connect(mRightButton, &VorskButton::mouseClicked, this, &TabBar::RightButtonClickedSlot);
    Relayout();
}

void TabBar::AddTabSlot(std::uint32_t tabId, const QString& text)
{
    auto* tab = new StandardTab(tabId, this);
    tab->SetText(text);
    mTabs.push_back(tab);

    connect(tab, &Tab::clickedSignal, this, [this, tabId] { TabClickedSlot(tabId); });
    connect(tab, &StandardTab::textChangedSignal, this, [this, tab] { TabTextChangedSlot(*tab); });
    connect(tab, &StandardTab::closeSignal, this, [this, tabId] { TabClosedSlot(tabId); });
    connect(tab, &StandardTab::CopyTriggerSignal, this, &TabBar::CopyTriggerSignal);
    connect(tab, &StandardTab::CopyMeasurementSignal, this, &TabBar::CopyMeasurementSignal);
    connect(tab, &StandardTab::CopyAnalyzersSignal, this, &TabBar::CopyAnalyzersSignal);
    connect(tab, &StandardTab::CopyChannelsSignal, this, &TabBar::CopyChannelsSignal);
    connect(tab, &StandardTab::CopyAllSettingsSignal, this, &TabBar::CopyAllSettingsSignal);
    connect(this, &TabBar::CloseMenusSignal, tab, &StandardTab::HideMenuSlot);
    Relayout();
}

void TabBar::RemoveTabSlot(std::uint32_t tabId)
{
    VORSK_CHECK(tabId != mActiveTabId, "Closing the active tab");
    const int index = FindTab(tabId);
    VORSK_CHECK(index >= 0, "RemoveTabSlot called for non-existant tab_id %u", tabId);
    VORSK_LOG("Tab %u removed.", tabId);

    // The request usually comes from the tab's own menu.
    mTabs[index]->hide();
    mTabs[index]->deleteLater();
    mTabs.erase(mTabs.begin() + index);
    Relayout();
}

void TabBar::SetActiveTabSlot(std::uint32_t tabId)
{
    mPreviousTabId = std::exchange(mActiveTabId, tabId);
    mDragGrabOffset.reset();
    if (const int index = FindTab(tabId); index >= 0)
        mOnScreen = ScrollTabIntoWindow(mOnScreen, index);
    Relayout();
}

void TabBar::ShowPinSlot()
{
    mCaptureTab->SetPinShown(true);
    Relayout();
}

void TabBar::HidePinSlot()
{
    mCaptureTab->SetPinShown(false);
    Relayout();
}

void TabBar::HideMenusSlot()
{
    emit CloseMenusSignal();
}

QSize TabBar::minimumSizeHint() const
{
    return {kCaptureTabLeft + mCaptureTab->width() + mRightButton->width(), height()};
}

void TabBar::TabClickedSlot(std::uint32_t tabId)
{
    if (tabId == mActiveTabId)
        return;
    SetActiveTabSlot(tabId);
    emit ActiveTabChangedSignal(tabId);
}

void TabBar::TabTextChangedSlot(const StandardTab& tab)
{
    emit TabTextChangedSignal(tab.GetTabId(), tab.GetText());
    UpdateCopyDestinations();
}

void TabBar::TabClosedSlot(std::uint32_t tabId)
{
    if (tabId == mActiveTabId) {
        const int index = FindTab(tabId);
        if (mPreviousTabId != tabId && FindTab(mPreviousTabId) >= 0)
            TabClickedSlot(mPreviousTabId);
        else
            TabClickedSlot(index > 0 ? mTabs[index - 1]->GetTabId() : kCaptureTabId);
    }
    emit TabClosedSignal(tabId);
}

void TabBar::LeftButtonClickedSlot()
{
    --mOnScreen.mFirst;
    Relayout();
}

void TabBar::RightButtonClickedSlot()
{
    ++mOnScreen.mFirst;
    Relayout();
}

void TabBar::mousePressEvent(QMouseEvent* event)
{
    const int index = FindTab(mActiveTabId);
    if (event->button() == Qt::LeftButton && mOnScreen.Contains(index) &&
        mTabs[index]->geometry().contains(event->pos()))
        mDragGrabOffset = event->pos().x() - mTabs[index]->x();
}

void TabBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!mDragGrabOffset)
        return;

    const int index = FindTab(mActiveTabId);
    const int rightmost = GetTabSpaceRight() - mStandardTabWidthPx;
    const int x = std::max(GetSlotX(mOnScreen.mFirst), std::min(event->pos().x() - *mDragGrabOffset, rightmost));
    mTabs[index]->MoveTo(x);

    // A quick drag passes several neighbours between two events.
    const int centre = x + mStandardTabWidthPx / 2;
    int place = index;
    for (; mOnScreen.Contains(place - 1) && centre < GetSlotX(place); --place)
        std::swap(mTabs[place], mTabs[place - 1]);
    for (; mOnScreen.Contains(place + 1) && centre > GetSlotX(place + 1); ++place)
        std::swap(mTabs[place], mTabs[place + 1]);
    if (place != index)
        Relayout(Motion::Slide);
}

void TabBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !mDragGrabOffset)
        return;
    mDragGrabOffset.reset();
    Relayout(Motion::Slide);
}

void TabBar::paintEvent(QPaintEvent*)
{
    // Only the bottom corners are round.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.setFillRule(Qt::WindingFill);
    shape.addRoundedRect(outline, kCornerRadius, kCornerRadius);
    shape.addRect(QRectF(outline.topLeft(), QSizeF(outline.width(), 2 * kCornerRadius)));

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Palette::Seam);
    painter.setBrush(Palette::Well);
    painter.drawPath(shape.simplified());
}

void TabBar::resizeEvent(QResizeEvent*)
{
    Relayout();
}

void TabBar::Relayout(Motion motion)
{
    UpdateTabsOnScreen();
    UpdateTabVisibility();
    UpdateTabStates();
    UpdateTabWidths();
    PlaceTabs(motion);
    PlaceScrollButtons();
    UpdateStacking();
    UpdateCopyDestinations();
}

void TabBar::UpdateTabsOnScreen()
{
    const TabLayout layout = LayOutTabs(GetTabSpaceRight() - GetSlotX(mOnScreen.mFirst), GetTabCount());
    const int activeIndex = FindTab(mActiveTabId);
    mStandardTabWidthPx = layout.mTabWidth;
    mOnScreen = ResizeTabWindow(mOnScreen, layout.mVisibleCount, GetTabCount(), activeIndex);
    if (!mOnScreen.Contains(activeIndex))
        mDragGrabOffset.reset();
}

void TabBar::UpdateTabVisibility()
{
    for (int index = 0; index < GetTabCount(); ++index)
        mTabs[index]->setVisible(mOnScreen.Contains(index));

    const bool anyShown = mOnScreen.mCount > 0;
    mLeftButton->setVisible(anyShown && mOnScreen.mFirst > 0);
    mRightButton->setVisible(anyShown && mOnScreen.mFirst + mOnScreen.mCount < GetTabCount());
}

void TabBar::UpdateTabStates()
{
    mCaptureTab->SetTabState(mActiveTabId == kCaptureTabId);
    for (StandardTab* tab : mTabs)
        tab->SetTabState(tab->GetTabId() == mActiveTabId);
}

void TabBar::UpdateTabWidths()
{
    for (StandardTab* tab : mTabs) {
        tab->SetTabWidth(mStandardTabWidthPx);
        tab->SetLabelWidth(mStandardTabWidthPx - StandardTab::kWidthBesideName);
    }
}

void TabBar::PlaceTabs(Motion motion)
{
    for (int index = 0; index < GetTabCount(); ++index) {
        StandardTab& tab = *mTabs[index];
        if (tab.GetTabId() == mActiveTabId && mDragGrabOffset)
            continue;
        if (motion == Motion::Slide)
            tab.SlideTo(GetSlotX(index));
        else
            tab.MoveTo(GetSlotX(index));
    }
}

void TabBar::PlaceScrollButtons()
{
    const int top = (mCaptureTab->height() - mLeftButton->height()) / 2;
    mLeftButton->move(kScrollButtonMargin, top);
    mRightButton->move(width() - mRightButton->width() - kScrollButtonMargin, top);
}

// The active tab lies on top, and of two others the left one. The scroll buttons stay above them all.
void TabBar::UpdateStacking()
{
    const int activeIndex = FindTab(mActiveTabId);
    if (activeIndex >= 0)
        mTabs[activeIndex]->lower();
    mCaptureTab->lower();
    for (StandardTab* tab : mTabs) {
        if (tab->GetTabId() != mActiveTabId)
            tab->lower();
    }
}

void TabBar::UpdateCopyDestinations()
{
    std::vector<CopyDestination> destinations{{kCaptureTabId, "Capture Tab"}};
    for (const StandardTab* tab : mTabs)
        destinations.push_back({tab->GetTabId(), tab->GetText()});
    for (StandardTab* tab : mTabs)
        tab->SetCopyDestinations(destinations);
}

int TabBar::FindTab(std::uint32_t tabId) const
{
    const auto found = std::ranges::find(mTabs, tabId, &Tab::GetTabId);
    return found == mTabs.end() ? -1 : static_cast<int>(found - mTabs.begin());
}

int TabBar::GetSlotX(int index) const
{
    const int firstSlot = kCaptureTabLeft + mCaptureTab->width() - kTabOverlap;
    return firstSlot + (index - mOnScreen.mFirst) * (mStandardTabWidthPx - kTabOverlap);
}

int TabBar::GetTabSpaceRight() const
{
    return width() - mRightButton->width();
}
