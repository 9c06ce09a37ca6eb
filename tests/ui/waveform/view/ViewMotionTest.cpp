#include "foundation/settings/Settings.h"
#include "support/waveform/ViewTest.h"

#include <QAbstractEventDispatcher>
#include <QTest>

using Brelix::FixedPoint;

namespace {

constexpr std::int64_t kStart = std::int64_t{1} << 36;
constexpr std::int64_t kLength = 1'000'000;

// Positions in these tests count from the capture's start, which lies far beyond 32 bits.
class ViewMotionTest : public ViewTest {
protected:
    void ShowAt(double zoom, std::int64_t pan)
    {
        Show({.mSampleCount = kStart + kLength, .mSignals = {{}}, .mFirstSample = kStart, .mTriggerSample = kStart},
             FixedPoint(zoom), FixedPoint(kStart + pan));
    }

    double Zoom() const { return mView.GetZoom().ToDouble(); }
    double Pan() const { return (mView.GetPan() - FixedPoint(kStart)).ToDouble(); }

    void Drag(int from, int to)
    {
        mView.LeftMouseDown(from, true);
        mView.MouseMove((from + to) / 2);
        mView.LeftMouseUp(to, false);
    }

    // Moves the mouse just before each time that the view samples it, and lets go while it is still moving.
    void Fling(int pixelsPerTick)
    {
        struct Hand : QObject {
            bool eventFilter(QObject* view, QEvent* event) override
            {
                if (event->type() == QEvent::Timer)
                    static_cast<ViewState*>(view)->MouseMove(++mTicks * mStep);
                return false;
            }
            int mStep = 0;
            int mTicks = 0;
        } hand;
        hand.mStep = pixelsPerTick;
        mView.installEventFilter(&hand);
        mView.LeftMouseDown(0, true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return hand.mTicks >= 4; }, 60'000));
        mView.LeftMouseUp(hand.mTicks * pixelsPerTick, false);
    }

    bool HasTimers() { return !QAbstractEventDispatcher::instance()->registeredTimers(&mView).isEmpty(); }
};

TEST_F(ViewMotionTest, QuickZoomStepsCompoundAboutThePointer)
{
    ShowAt(40, 100'000);
    mView.ZoomIn(250, 1);
    mView.ZoomIn(250, 1);
    EXPECT_EQ(Zoom(), 40);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mView.IsAnimating(); }, 60'000));
    EXPECT_EQ(Zoom(), 10);
    EXPECT_EQ(Pan(), 107'500);

    Settings::GetInstance().SetAnimateZoom(false);
    mView.ZoomOut(250, 3);
    EXPECT_EQ(Zoom(), 40);
    EXPECT_EQ(Pan(), 100'000);
}

TEST_F(ViewMotionTest, ZoomStopsAtFiveSamplesAndAtTheWholeCapture)
{
    ShowAt(2 / 256.0, 100'000);
    mView.ZoomIn(0, 1);
    EXPECT_FALSE(mView.IsAnimating());

    mView.ZoomOut(0, 0.125);
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 3 / 256.0) << "a touchpad's step";

    mView.ZoomTo(0, FixedPoint(600));
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 600);
    mView.ZoomOut(900, 8);
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 1000);
    EXPECT_EQ(Pan(), 0);

    ShowAt(2000, 0);
    mView.ZoomOut(0, 1);
    EXPECT_FALSE(mView.IsAnimating());
    mView.ZoomTo(0, FixedPoint(1));
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 1);
}

TEST_F(ViewMotionTest, PanStepsAddUpWhileOneIsUnderWay)
{
    ShowAt(10, 100'000);
    mView.PanRight(250);
    mView.setProperty("panProgress", 0.301);
    EXPECT_EQ(Pan(), 100'750);
    mView.PanRight(250);
    mView.PanLeft(100);
    FinishAnimations(mView);
    EXPECT_EQ(Pan(), 104'000);
}

TEST_F(ViewMotionTest, AViewPulledOutOfTheCaptureBouncesBackExactly)
{
    const struct {
        double zoom;
        std::int64_t pan;
        int drag;
        double restingPan;
    } cases[] = {
        {10, 5000, 100, 4000},
        {7, 1, 30, 0},
        {7, kLength - 7003, -30, kLength - 7000},
        {2000, 0, -30, 0}, // The capture is narrower than the view.
    };
    for (const auto& [zoom, pan, drag, restingPan] : cases) {
        ShowAt(zoom, pan);
        Drag(500, 500 + drag);
        EXPECT_EQ(Pan(), static_cast<double>(pan) - zoom * drag);
        FinishAnimations(mView);
        EXPECT_EQ(Pan(), restingPan);
    }
}

TEST_F(ViewMotionTest, JumpsCentreTheirTargetAndShutOutOtherRequests)
{
    ShowAt(10, 0);
    mView.Jump(kStart - 1);
    mView.Jump(kStart + kLength + 1);
    mView.Jump(kStart, kStart + 3);
    EXPECT_FALSE(mView.IsAnimating());

    mView.Jump(kStart + 600'000);
    mView.ZoomIn(0, 1);
    mView.PanRight(250);
    mView.Jump(kStart + 100);
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 10);
    EXPECT_EQ(Pan(), 595'000);

    mView.Jump(kStart + 100'000, kStart + 110'000);
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 12);
    EXPECT_EQ(Pan(), 99'000);
}

TEST_F(ViewMotionTest, AClickZoomsOnlyWhenAskedAndNotWhenItCatchesAJump)
{
    ShowAt(30, 100'000);
    Drag(400, 400);
    EXPECT_FALSE(mView.IsAnimating());

    mView.Jump(kStart + 600'000);
    mView.LeftMouseDown(400, true);
    mView.LeftMouseUp(400, true);
    EXPECT_FALSE(mView.IsAnimating());
    EXPECT_EQ(Pan(), 100'000);

    mView.LeftMouseDown(400, true);
    mView.LeftMouseUp(400, true);
    FinishAnimations(mView);
    EXPECT_EQ(Zoom(), 10);
}

TEST_F(ViewMotionTest, AFlingRunsOnAndComesToRestAtTheEndOfTheCapture)
{
    ShowAt(500, 0);
    Fling(-200);
    const double released = Pan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Pan() != released; }, 60'000));
    EXPECT_GT(Pan(), released);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !HasTimers() && !mView.IsAnimating(); }, 60'000));
    EXPECT_EQ(Pan(), kLength - 500'000);
}

TEST_F(ViewMotionTest, NoTimerOutlivesASecondPressOrTheSession)
{
    ShowAt(10, 500'000);
    mView.LeftMouseDown(0, true);
    Drag(0, 10);
    EXPECT_FALSE(HasTimers());

    Fling(50);
    EXPECT_TRUE(HasTimers());
    mView.LeftMouseDown(0, true);
    mView.ZoomIn(0, 1);
    mView.SetSession(nullptr);
    EXPECT_FALSE(HasTimers());
    EXPECT_FALSE(mView.IsAnimating());
}

} // namespace
