#include "ui/widgets/MenuPopover.h"

#include "art/Palette.h"
#include "support/widgets/WidgetTest.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QActionGroup>
#include <QSignalSpy>

namespace {

class MenuPopoverTest : public WidgetTest {
protected:
    MenuPopoverTest()
    {
        mWindow.setGeometry(300, 100, 40, 40);
        ShowAndActivate(mWindow);
    }

    VorskStretchableButton* Row(const QString& text) const
    {
        for (VorskStretchableButton* row : mMenu.findChildren<VorskStretchableButton*>()) {
            if (row->GetText() == text && row->isVisible())
                return row;
        }
        return nullptr;
    }

    void Open()
    {
        mMenu.show();
        Settle();
    }

    QWidget mWindow;
    QAction mFirst{"First"};
    QAction mSecond{"Second, and longer"};
    MenuPopover mMenu{&mWindow};
};

TEST_F(MenuPopoverTest, TheHighlightFollowsTheMouseAndTheMenuClosesBeforeTheActionRuns)
{
    mMenu.AddAction(&mFirst);
    mMenu.AddAction(&mSecond);
    std::vector<bool> visibleWhenTriggered;
    QObject::connect(&mSecond, &QAction::triggered, [&] { visibleWhenTriggered.push_back(mMenu.isVisible()); });
    const auto highlighted = [&](const QAction& action) {
        return Snapshot(*Row(action.text())).pixelColor(10, 1) == Palette::Accent;
    };

    mSecond.setEnabled(false);
    Open();
    MoveMouse(*Row(mFirst.text()));
    EXPECT_TRUE(highlighted(mFirst));
    Click(*Row(mSecond.text()));
    EXPECT_FALSE(highlighted(mFirst) || highlighted(mSecond));

    mSecond.setEnabled(true);
    Click(*Row(mSecond.text()));
    EXPECT_EQ(visibleWhenTriggered, std::vector{false});
}

TEST_F(MenuPopoverTest, ACheckMarkFollowsItsActionEvenWhileHidden)
{
    mFirst.setCheckable(true);
    VorskStretchableButton* row = mMenu.AddAction(&mFirst, false);
    const QImage unchecked = Snapshot(*row);
    mFirst.setChecked(true);
    Open();
    EXPECT_NE(Snapshot(*row), unchecked);

    Click(*row);
    MoveMouse(mMenu, QPoint(2, 20));
    EXPECT_FALSE(mFirst.isChecked());
    EXPECT_TRUE(mMenu.isVisible());
    EXPECT_EQ(Snapshot(*row), unchecked);
}

TEST_F(MenuPopoverTest, SegmentsAndTheirActionsStayInStep)
{
    QActionGroup group(nullptr);
    for (QAction* action : {&mFirst, &mSecond})
        group.addAction(action)->setCheckable(true);
    mFirst.setChecked(true);
    mMenu.AddSegmentedControl(group.actions(), "Choice", 60);
    const QSignalSpy triggered(&group, &QActionGroup::triggered);
    Open();
    EXPECT_TRUE(Row(mFirst.text())->IsSelected());

    Click(*Row(mSecond.text()));
    EXPECT_TRUE(mSecond.isChecked());
    mFirst.setChecked(true);
    EXPECT_TRUE(Row(mFirst.text())->IsSelected());
    EXPECT_EQ(triggered.size(), 1);
}

TEST_F(MenuPopoverTest, AGroupOpensOnAClickAndIsCollapsedAtTheNextShowing)
{
    mMenu.AddShowMoreGroup({}, "Nothing");
    mMenu.AddShowMoreGroup({&mFirst, &mSecond}, "More");
    Open();
    const QSize collapsed = mMenu.size();
    EXPECT_FALSE(Row("Nothing") || Row("First"));

    Click(*Row("More"));
    ASSERT_TRUE(Row("Hide") && Row("First"));
    EXPECT_EQ(mMenu.width(), collapsed.width());
    Click(*Row("First"));
    Open();
    EXPECT_TRUE(Row("More") && !Row("First"));
    EXPECT_EQ(mMenu.size(), collapsed);
}

TEST_F(MenuPopoverTest, ARemovedActionNoLongerReachesItsRow)
{
    mMenu.AddAction(&mFirst);
    Open();
    const QSize size = mMenu.size();
    mSecond.setCheckable(true);
    mMenu.AddShowMoreGroup({&mSecond}, "More");
    mMenu.RemoveAction(&mSecond);
    Settle();

    mSecond.setChecked(true);
    mSecond.setEnabled(false);
    mMenu.close();
    Open();
    EXPECT_EQ(mMenu.size(), size);
}

} // namespace
