#include "ui/waveform/view/VorskScrollbar.h"

#include "support/waveform/ViewTest.h"

#include <cmath>

using Brelix::FixedPoint;

namespace {

// The travel begins at x = 18 and is 700 pixels long.
class VorskScrollbarTest : public ViewTest {
protected:
    VorskScrollbarTest()
    {
        mBar.resize(736, 15);
        ShowAndActivate(mBar);
        mView.AddClient([this] { mBar.ViewChanged(); });
        mBar.SetSession(Show({.mSampleCount = 70'000, .mSignals = {{}}}, FixedPoint(10), FixedPoint(15'000)));
        mView.UpdateClients();
    }

    std::pair<int, int> Slider()
    {
        int start = 0;
        int end = 0;
        int travel = 0;
        mBar.GetSliderPosition(start, end, travel);
        return {start, end};
    }

    VorskScrollbar mBar{nullptr, &mView};
};

TEST_F(VorskScrollbarTest, SliderShowsTheViewAndStaysOnItsTravel)
{
    EXPECT_EQ(Slider(), std::pair(150, 250));
    EXPECT_EQ(mBar.sliderValue(), 0.25);

    mBar.PlaceSlider(2, 0.001);
    EXPECT_EQ(Slider(), std::pair(684, 700));
    mBar.PlaceSlider(NAN, NAN);
    EXPECT_EQ(Slider(), std::pair(0, 16));

    mBar.resize(386, 15);
    EXPECT_EQ(Slider(), std::pair(75, 125));

    mBar.SetSession(nullptr);
    EXPECT_FALSE(mBar.isEnabled());
    EXPECT_FALSE(mBar.findChild<QWidget*>("VorskScrollBarSlider")->isVisible());
}

TEST_F(VorskScrollbarTest, ButtonsAndTrayReportTheirSide)
{
    std::string heard;
    QObject::connect(&mBar, &VorskScrollbar::leftSignal, [&] { heard += "<"; });
    QObject::connect(&mBar, &VorskScrollbar::leftTraySignal, [&] { heard += "l"; });
    QObject::connect(&mBar, &VorskScrollbar::sliderDownSignal, [&] { heard += "s"; });
    QObject::connect(&mBar, &VorskScrollbar::rightTraySignal, [&] { heard += "r"; });
    QObject::connect(&mBar, &VorskScrollbar::rightSignal, [&] { heard += ">"; });

    for (const int x : {5, 167, 168, 267, 268, 269, 730})
        Click(mBar, QPoint(x, 7));
    Click(mBar, QPoint(100, 7), Qt::RightButton);
    EXPECT_EQ(heard, "<lssr>");
}

TEST_F(VorskScrollbarTest, ADraggedSliderPansTheViewAndIsNotPlacedAgainByIt)
{
    QObject::connect(&mBar, &VorskScrollbar::sliderMoveSignal,
                     [this] { mView.SetPanFromSlider(700, Slider().first, Slider().second); });
    PressMouse(mBar, QPoint(200, 7));
    // The pan for 151 is truncated, and would put the slider back on 150.
    MoveMouse(mBar, QPoint(201, 7));
    EXPECT_EQ(Slider(), std::pair(151, 251));
    MoveMouse(mBar, QPoint(735, 7));
    EXPECT_EQ(mView.GetPan(), FixedPoint(60'000));
    MoveMouse(mBar, QPoint(1, 7));
    EXPECT_EQ(mView.GetPan(), FixedPoint(0));
    ReleaseMouse(mBar, QPoint(1, 7));

    mView.PanRight(3000);
    FinishAnimations(mView);
    EXPECT_EQ(Slider(), std::pair(300, 400));
}

} // namespace
