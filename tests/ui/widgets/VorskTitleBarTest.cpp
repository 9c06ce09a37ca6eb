#include "ui/widgets/VorskTitleBar.h"

#include "support/widgets/WidgetTest.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QBoxLayout>
#include <QSignalSpy>

namespace {

class VorskTitleBarTest : public WidgetTest {
protected:
    VorskTitleBarTest()
    {
        auto* layout = new QVBoxLayout(&mWindow);
        layout->setContentsMargins({});
        layout->addWidget(&mBar, 0, Qt::AlignTop);
        mWindow.setGeometry(100, 100, 400, 300);
        ShowAndActivate(mWindow);
    }

    QWidget& Button(const char* name) { return *mBar.findChild<QWidget*>(name); }

    QWidget mWindow{nullptr, Qt::FramelessWindowHint};
    VorskTitleBar mBar;
};

TEST_F(VorskTitleBarTest, ButtonsActOnThePress)
{
    const QSignalSpy options(&mBar, &VorskTitleBar::OptionsButtonDownSignal);
    PressMouse(*mBar.GetOptionsButton());
    EXPECT_EQ(options.size(), 1);
    EXPECT_FALSE(mBar.IsDragging());
    ReleaseMouse(mBar);

    PressMouse(Button("maximize"));
    EXPECT_TRUE(mWindow.isMaximized());
    ReleaseMouse(mBar);

    PressMouse(Button("close"));
    EXPECT_FALSE(mWindow.isVisible());
}

TEST_F(VorskTitleBarTest, DraggingMovesTheWindowAndRestoresAMaximisedOneUnderTheMouse)
{
    PressMouse(mBar, QPoint(50, 10));
    MoveMouse(mBar, QPoint(80, 30));
    EXPECT_TRUE(mBar.IsDragging());
    ReleaseMouse(mBar, QPoint(50, 10));
    MoveMouse(mBar, QPoint(60, 20));
    EXPECT_EQ(mWindow.pos(), QPoint(130, 120));

    const QImage maximizeLook = Snapshot(Button("maximize"));
    mWindow.showMaximized();
    Settle();
    EXPECT_NE(Snapshot(Button("maximize")), maximizeLook);

    const QRect maximized = mWindow.geometry();
    const int quarter = maximized.width() / 4;
    PressMouse(mBar, QPoint(quarter, 10));
    MoveMouse(mBar, QPoint(quarter, 15));
    EXPECT_EQ(mWindow.geometry(), QRect(maximized.left() + quarter - 100, maximized.top(), 400, 300));
    EXPECT_EQ(Snapshot(Button("maximize")), maximizeLook);
}

} // namespace
