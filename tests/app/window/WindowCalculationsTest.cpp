#include "app/window/FrameGeometry.h"
#include "app/window/WindowTitle.h"
#include "core/session/Session.h"

#include <gtest/gtest.h>

namespace {

const QRect kWindow(QPoint(100, 200), QPoint(599, 499));

TEST(FrameGeometryTest, EachZoneMovesItsOwnSidesOnly)
{
    const struct {
        QPoint mPress;
        FrameEdge mEdge;
        QMargins mGrowth;
    } cases[] = {
        {{107, 207}, FrameEdge::TopLeft, {10, 10, 0, 0}},  {{591, 491}, FrameEdge::BottomRight, {0, 0, 10, 10}},
        {{591, 200}, FrameEdge::TopRight, {0, 10, 10, 0}}, {{100, 499}, FrameEdge::BottomLeft, {10, 0, 0, 10}},
        {{107, 208}, FrameEdge::Left, {10, 0, 0, 0}},      {{599, 490}, FrameEdge::Right, {0, 0, 10, 0}},
        {{108, 207}, FrameEdge::Top, {0, 10, 0, 0}},       {{590, 491}, FrameEdge::Bottom, {0, 0, 0, 10}},
    };
    for (const auto& [press, edge, growth] : cases) {
        EXPECT_EQ(FindFrameEdge(kWindow, press, false), edge);
        const QPoint mouse(growth.left() ? 90 : 610, growth.top() ? 190 : 510);
        EXPECT_EQ(DragFrameEdge(kWindow, edge, mouse, {50, 50}), kWindow + growth);
    }
    for (const QPoint elsewhere : {QPoint(108, 208), QPoint(590, 490), QPoint(99, 300)})
        EXPECT_EQ(FindFrameEdge(kWindow, elsewhere, false), std::nullopt);
}

TEST(FrameGeometryTest, ASideYieldsToAControlAndACornerDoesNot)
{
    const struct {
        QPoint mPress;
        std::optional<FrameEdge> mEdge;
    } cases[] = {
        {{100, 300}, std::nullopt},          {{599, 300}, std::nullopt},           {{300, 200}, std::nullopt},
        {{300, 499}, std::nullopt},          {{107, 207}, FrameEdge::TopLeft},     {{599, 200}, FrameEdge::TopRight},
        {{100, 499}, FrameEdge::BottomLeft}, {{591, 491}, FrameEdge::BottomRight},
    };
    for (const auto& [press, edge] : cases)
        EXPECT_EQ(FindFrameEdge(kWindow, press, true), edge) << press.x() << ", " << press.y();
}

TEST(FrameGeometryTest, TheMinimumSizeNeverPushesTheWindowAway)
{
    EXPECT_EQ(DragFrameEdge(kWindow, FrameEdge::TopLeft, {590, 250}, {50, 50}), kWindow.adjusted(0, 50, 0, 0));
    EXPECT_EQ(DragFrameEdge(kWindow, FrameEdge::BottomRight, {0, 0}, {50, 60}), QRect(100, 200, 50, 60));
}

TEST(FrameGeometryTest, TheWholeFrameIsPlacedOnTheScreenWhereItsLeastSizeFits)
{
    const QRect screen(1000, 30, 1001, 700);
    // 1920 by 1080 pixels at twice the scale.
    const QRect halfScreen(0, 0, 960, 540);
    const struct {
        QRect mSaved;
        QRect mScreen;
        QSize mLeast;
        QRect mPlaced;
    } cases[] = {
        {{1100, 100, 800, 350}, screen, {}, {1100, 100, 800, 350}},
        {{1500, 100, 800, 350}, screen, {}, {1201, 100, 800, 350}},
        {{-1, -1, 800, 350}, screen, {}, {1100, 205, 800, 350}},
        {{4000, 0, 3000, 2000}, screen, {}, screen},
        {{-1, -1, 800, 350}, halfScreen, {566, 503}, {80, 18, 800, 503}},
        {{100, 400, 800, 350}, halfScreen, {566, 503}, {100, 37, 800, 503}},
        {{500, 100, 300, 200}, halfScreen, {566, 503}, {394, 37, 566, 503}},
        {{-1, -1, 800, 350}, halfScreen, {1000, 600}, {0, 0, 1000, 600}},
    };
    for (const auto& [saved, onScreen, least, placed] : cases)
        EXPECT_EQ(PlaceOnScreen(saved, onScreen, least), placed) << saved.x() << ", " << saved.y();
}

TEST(WindowTitleTest, NamesTheFileAndBothRatesInTheirCommonTimeBase)
{
    CaptureSettings capture;
    capture.mDigitalSampleRateHz = 12'500'000;
    capture.mAnalogSampleRateHz = 5'000'000;
    capture.mNumSamples = 50'000'000;
    Session session(1, capture);
    session.SetSessionPath("a.vorskdata");
    EXPECT_EQ(FormatWindowTitle(true, &session),
              "Brelix Vorsk - [Connected] - [a.vorskdata] - [12.5 MHz Digital, 5 MHz Analog, 2 s]");
}

} // namespace
