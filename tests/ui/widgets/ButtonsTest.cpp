#include "support/widgets/WidgetTest.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStretchableButton.h"

namespace {

class PressCountingWindow : public QWidget {
public:
    int mPresses = 0;

protected:
    void mousePressEvent(QMouseEvent*) override { ++mPresses; }
};

class ButtonsTest : public WidgetTest {
protected:
    ButtonsTest()
    {
        mWindow.resize(300, 200);
        mButton.move(20, 100);
        ShowAndActivate(mWindow);
    }

    PressCountingWindow mWindow;
    VorskBitmapButton mButton{&mWindow, "buttons/options2/disabled.png", "buttons/options2/normal.png",
                              "buttons/options2/over.png", "buttons/options2/down.png"};
};

TEST_F(ButtonsTest, AClickIsAPressAndAReleaseInside)
{
    std::string signalled;
    QObject::connect(&mButton, &VorskButton::mouseDown, [&] { signalled += "down "; });
    QObject::connect(&mButton, &VorskButton::mouseClicked, [&] { signalled += "click "; });
    QObject::connect(&mButton, &VorskButton::rightMouseClicked, [&] { signalled += "right "; });
    const struct {
        Qt::MouseButton button;
        int releaseX;
        const char* expected;
    } cases[] = {{Qt::LeftButton, mButton.width() - 1, "down click "},
                 {Qt::LeftButton, mButton.width(), "down "},
                 {Qt::RightButton, 0, "right "},
                 {Qt::RightButton, -1, ""}};
    for (const auto& [button, releaseX, expected] : cases) {
        signalled.clear();
        PressMouse(mButton, {}, button);
        ReleaseMouse(mButton, QPoint(releaseX, 5), button);
        EXPECT_EQ(signalled, expected);
        EXPECT_FALSE(mButton.IsPressed());
    }

    EXPECT_EQ(mWindow.mPresses, 0);
    mButton.SetPropagateMouseEvents(true);
    Click(mButton);
    EXPECT_EQ(mWindow.mPresses, 1);
}

TEST_F(ButtonsTest, EveryStateLooksDifferentAndForceDownWins)
{
    std::vector<QImage> looks{Snapshot(mButton)};
    MoveMouse(mButton);
    looks.push_back(Snapshot(mButton));
    PressMouse(mButton);
    const QImage down = looks.emplace_back(Snapshot(mButton));
    ReleaseMouse(mButton);
    mButton.setEnabled(false);
    looks.push_back(Snapshot(mButton));
    for (const QImage& look : looks)
        EXPECT_EQ(std::ranges::count(looks, look), 1);

    mButton.SetForceDown(true);
    EXPECT_EQ(Snapshot(mButton), down);
}

TEST_F(ButtonsTest, AStretchableButtonMakesRoomForTextAndIcon)
{
    VorskStretchableButton button(nullptr, SlicePaths::In("menu_action"));
    const int slices = button.minimumWidth();
    button.SetMargin(3);
    button.SetIcon("menu_action/check.png");
    EXPECT_EQ(button.minimumWidth(), slices);
    button.SetText("Some text");
    EXPECT_EQ(button.minimumWidth(),
              button.fontMetrics().horizontalAdvance("Some text") + Picture("menu_action/check.png").Width() + 9);
}

TEST_F(ButtonsTest, SegmentsReportChangesWithoutCountingLabels)
{
    for (const bool deselectable : {false, true}) {
        SegmentedControl control(&mWindow, deselectable);
        const std::array segments{control.addItem("Label", false), control.addItem("A"), control.addItem("B")};
        control.show();
        std::vector<int> reported;
        QObject::connect(&control, &SegmentedControl::currentIndexChanged,
                         [&](int index) { reported.push_back(index); });

        control.setCurrentIndex(0);
        for (const int position : {0, 2, 2})
            Click(*segments[position]);
        EXPECT_EQ(reported, (deselectable ? std::vector{1, -1} : std::vector{1}));
        EXPECT_FALSE(segments[1]->IsSelected());
        EXPECT_EQ(segments[2]->IsSelected(), !deselectable);

        for (const int outside : {-1, 2}) {
            control.setCurrentIndex(1);
            control.setCurrentIndex(outside);
            EXPECT_TRUE(std::ranges::none_of(segments, &VorskStretchableButton::IsSelected));
        }
    }
}

TEST_F(ButtonsTest, ASegmentsOwnClickMayRebuildTheControl)
{
    SegmentedControl control(&mWindow, false);
    control.addItem("A");
    const VorskStretchableButton* second = control.addItem("B");
    control.show();
    QObject::connect(&control, &SegmentedControl::currentIndexChanged, [&] {
        control.Clear();
        control.addItem("C");
    });
    Click(*second);
    EXPECT_EQ(control.currentIndex(), -1);
    EXPECT_EQ(control.findChildren<QWidget*>().size(), 1);
}

} // namespace
