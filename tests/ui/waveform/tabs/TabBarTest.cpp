#include "ui/waveform/tabs/TabBar.h"

#include "support/widgets/WidgetTest.h"
#include "ui/waveform/tabs/StandardTab.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>

#include <algorithm>
#include <map>

namespace {

using Ids = std::vector<std::uint32_t>;

TEST(TabLayoutTest, TabsNarrowFirstAndThenFewerAreShown)
{
    const struct {
        int mWidth, mCount;
        TabLayout mLayout;
    } cases[] = {{850, 4, {4, 200}}, {850, 6, {6, 152}}, {850, 10, {7, 132}}, {761, 4, {4, 200}}, {760, 4, {4, 199}},
                 {120, 3, {1, 120}}, {119, 3, {0, 200}}, {-500, 3, {0, 200}}, {850, 0, {0, 200}}};
    for (const auto& [width, count, layout] : cases)
        EXPECT_EQ(LayOutTabs(width, count), layout) << width << " " << count;
}

TEST(TabLayoutTest, ResizingKeepsTheActiveTabOnScreenAndNoSlotEmpty)
{
    EXPECT_EQ(ResizeTabWindow({2, 4}, 2, 10, 5), (TabWindow{4, 2}));
    EXPECT_EQ(ResizeTabWindow({2, 4}, 2, 10, 8), (TabWindow{2, 2})); // it was scrolled away before
    EXPECT_EQ(ResizeTabWindow({8, 2}, 7, 10, -1), (TabWindow{3, 7}));
    EXPECT_EQ(ResizeTabWindow({9, 1}, 0, 10, 9), (TabWindow{9, 0}));
}

class TabBarTest : public WidgetTest {
protected:
    TabBarTest()
    {
        mBar.resize(760, mBar.height());
        for (const std::uint32_t id : {3, 5, 8})
            mBar.AddTabSlot(id, QString("Tab & %1").arg(id));
        ShowAndActivate(mBar);

        QObject::connect(&mBar, &TabBar::ActiveTabChangedSignal,
                         [this](std::uint32_t id) { mActivated.push_back(id); });
        QObject::connect(&mBar, &TabBar::TabClosedSignal, &mBar, &TabBar::RemoveTabSlot);
    }

    StandardTab& TabOf(std::uint32_t id) const
    {
        return *mBar.findChild<StandardTab*>(QString("StandardTab%1").arg(id));
    }
    void ClickTab(std::uint32_t id) { Click(TabOf(id), QPoint(20, 10)); }
    void Close(std::uint32_t id) { TabOf(id).findChild<QAction*>("CloseTab")->trigger(); }

    Ids GetShownTabs()
    {
        // A resize puts every tab in its slot at once.
        mBar.resize(mBar.width() + 1, mBar.height());
        std::map<int, std::uint32_t> byX;
        for (const StandardTab* tab : mBar.findChildren<StandardTab*>()) {
            if (tab->isVisible())
                byX[tab->x()] = tab->GetTabId();
        }
        Ids ids;
        for (const auto& [x, id] : byX)
            ids.push_back(id);
        return ids;
    }

    TabBar mBar;
    Ids mActivated;
};

TEST_F(TabBarTest, ClosingTheActiveTabReturnsToThePreviousOneOrElseGoesLeft)
{
    ClickTab(8);
    ClickTab(3);
    ClickTab(3);
    Close(3);
    Close(8);
    Close(5);
    EXPECT_EQ(mActivated, (Ids{8, 3, 8, 5, kCaptureTabId}));
    EXPECT_EQ(GetShownTabs(), Ids{});
}

TEST_F(TabBarTest, ThePinMakesRoomForItselfAndWorksOnlyOnTheActiveTab)
{
    const QSignalSpy pinned(&mBar, &TabBar::PinSignal);
    EXPECT_EQ(TabOf(3).x(), 130);
    mBar.ShowPinSlot();
    EXPECT_EQ(TabOf(3).x(), 155);

    const QWidget& pin = *mBar.findChild<QWidget*>("PinButton");
    Click(pin);
    mBar.SetActiveTabSlot(5);
    Click(pin);
    EXPECT_EQ(pinned.count(), 1);
}

TEST_F(TabBarTest, DraggingReordersAndSurvivesTheBarShrinking)
{
    mBar.SetActiveTabSlot(3);
    PressMouse(TabOf(3), QPoint(20, 10));
    MoveMouse(mBar, QPoint(700, 10));
    ReleaseMouse(mBar, QPoint(700, 10));
    EXPECT_EQ(GetShownTabs(), (Ids{5, 8, 3}));

    PressMouse(TabOf(3), QPoint(20, 10));
    mBar.resize(170, mBar.height());
    MoveMouse(mBar, QPoint(100, 10));
    ReleaseMouse(mBar, QPoint(100, 10));
    EXPECT_EQ(GetShownTabs(), Ids{});
    mBar.resize(760, mBar.height());
    EXPECT_EQ(GetShownTabs(), (Ids{5, 8, 3}));
}

TEST_F(TabBarTest, TabsThatDoNotFitAreScrolledToAndCannotBeGrabbed)
{
    mBar.resize(400, mBar.height());
    const QWidget& left = *mBar.findChild<QWidget*>("TabScroll-left");
    const QWidget& right = *mBar.findChild<QWidget*>("TabScroll-right");
    mBar.SetActiveTabSlot(3);
    EXPECT_FALSE(left.isVisible());

    Click(right);
    EXPECT_FALSE(right.isVisible());
    PressMouse(mBar, QPoint(150, 10));
    MoveMouse(mBar, QPoint(380, 10));
    EXPECT_EQ(GetShownTabs(), (Ids{5, 8}));
    ReleaseMouse(mBar, QPoint(380, 10));

    mBar.SetActiveTabSlot(3);
    EXPECT_EQ(GetShownTabs(), (Ids{3, 5}));
}

TEST_F(TabBarTest, ARenameEndedByClickingAnotherTabBelongsToItsOwnTab)
{
    const QSignalSpy renamed(&mBar, &TabBar::TabTextChangedSignal);
    const EditableLabel& name = *TabOf(5).findChild<EditableLabel*>();
    Click(name);
    EXPECT_FALSE(name.IsEditing());
    Click(name);
    TypeText("Boot");
    ClickTab(8);

    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed[0], (QVariantList{5u, "Boot"}));
}

TEST_F(TabBarTest, ARenameShowsALongNameFromItsStart)
{
    const QString name = "8 MHz, 24 M samples, trigger on channel 3 rising";
    mBar.AddTabSlot(9, name);
    mBar.SetActiveTabSlot(9);
    Click(*TabOf(9).findChild<EditableLabel*>());

    const QLineEdit* editor = TabOf(9).findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    ASSERT_GT(editor->fontMetrics().horizontalAdvance(name), editor->width());
    // Typing still replaces the whole name.
    EXPECT_EQ(editor->selectedText(), name);
    EXPECT_EQ(editor->cursorPosition(), 0);
    // Painting scrolls the view to the cursor.
    Snapshot(TabOf(9));
    const QRect cursor = editor->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    EXPECT_LT(cursor.left(), editor->fontMetrics().horizontalAdvance("8"));
    // The edit ends while the bar is whole.
    TypeKey(Qt::Key_Escape);
}

TEST_F(TabBarTest, TheCopyMenuListsTheOtherTabs)
{
    const QSignalSpy copied(&mBar, &TabBar::CopyChannelsSignal);
    Click(*TabOf(5).findChild<VorskBitmapButton*>());
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);

    const QList<QMenu*> menus = TabOf(5).findChildren<QMenu*>();
    const QList<QAction*> entries = (*std::ranges::find(menus, "Channel settings", &QMenu::title))->actions();
    QStringList texts;
    for (const QAction* entry : entries)
        texts << entry->text();
    ASSERT_EQ(texts, (QStringList{"to Capture Tab", "to tab \"Tab && 3\"", "to tab \"Tab && 8\""}));

    mBar.HideMenusSlot();
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    entries[2]->trigger();
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied[0], (QVariantList{5u, 8u}));
}

using StandardTabTest = WidgetTest;

TEST_F(StandardTabTest, CrowdedTabsStillShowTheirNames)
{
    // Twelve captures of one set-up, in the bars of windows 1200 pixels wide and narrower, where the tabs are as
    // narrow as they get.
    for (const int barWidth : {944, 600}) {
        TabBar bar;
        bar.resize(barWidth, bar.height());
        for (std::uint32_t id = 1; id <= 12; ++id)
            bar.AddTabSlot(id, QString("run-%1").arg(id, 2, 10, QChar('0')));
        bar.AddTabSlot(13, "run-13 of the long soak, with everything on");
        bar.SetActiveTabSlot(1);
        ShowAndActivate(bar);

        int shown = 0;
        for (const StandardTab* tab : bar.findChildren<StandardTab*>()) {
            if (!tab->isVisible())
                continue;
            ++shown;
            const QLabel& name = *tab->findChild<EditableLabel*>()->findChild<QLabel*>();
            EXPECT_EQ(name.text().toStdString(), tab->GetText().toStdString()) << barWidth;
            EXPECT_EQ(tab->toolTip(), tab->GetText());
            EXPECT_LE(name.mapTo(tab, QPoint(name.width(), 0)).x(), tab->findChild<VorskBitmapButton*>()->x());
        }
        EXPECT_GE(shown, barWidth > 900 ? 6 : 3) << barWidth;

        bar.SetActiveTabSlot(13);
        const StandardTab& longest = *bar.findChild<StandardTab*>("StandardTab13");
        const QString shownName = longest.findChild<EditableLabel*>()->findChild<QLabel*>()->text();
        EXPECT_TRUE(shownName.startsWith("run-13 of")) << shownName.toStdString();
        EXPECT_TRUE(shownName.endsWith(QChar(0x2026))) << shownName.toStdString();
    }
}

} // namespace
