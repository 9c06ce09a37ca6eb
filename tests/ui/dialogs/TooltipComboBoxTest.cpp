#include "ui/dialogs/TooltipComboBox.h"

#include "support/widgets/WidgetTest.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

namespace {

class TooltipComboBoxTest : public WidgetTest {
protected:
    TooltipComboBoxTest()
    {
        mBox.addItem("first", 1.5);
        mBox.addItem("second", 7);
        mBox.addItem("third", 7);
    }

    TooltipComboBox mBox;
};

TEST_F(TooltipComboBoxTest, AValueNamesTheFirstItemThatHasIt)
{
    EXPECT_FALSE(mBox.HasItem(1));
    mBox.SetCurrentItem(7);
    EXPECT_EQ(mBox.currentText(), "second");
    mBox.RemoveItem(7);
    EXPECT_EQ(mBox.itemText(1), "third");
    EXPECT_EXIT(mBox.SetCurrentItem(1), testing::ExitedWithCode(1), "Could not find item");
}

TEST_F(TooltipComboBoxTest, TheHighlightedItemShowsItsTipAndOneWithoutHidesIt)
{
    mBox.SetItemToolTip("Why the second", 1);
    ShowAndActivate(mBox);
    mBox.showPopup();
    Settle(); // the list takes the keyboard
    QAbstractItemView* list = mBox.view();
    QTest::keyClick(list, Qt::Key_Down);
    Settle();
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), "Why the second");

    mBox.SetItemToolTip("Still ours while the mouse rests", 1);
    QHelpEvent rest(QEvent::ToolTip, list->visualRect(list->currentIndex()).center(), {});
    QCoreApplication::sendEvent(list->viewport(), &rest);
    EXPECT_EQ(QToolTip::text(), "Still ours while the mouse rests");

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 60'000));
}

} // namespace
