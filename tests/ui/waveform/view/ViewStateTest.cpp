#include "core/session/Session.h"
#include "foundation/settings/Settings.h"
#include "support/waveform/ViewTest.h"

using Brelix::FixedPoint;

namespace {

using ViewStateTest = ViewTest;

constexpr std::uint64_t kLong = std::uint64_t{1} << 40;

HandMadeCapture Flat(std::uint64_t samples, std::uint64_t first = 0, std::uint64_t trigger = 0)
{
    return {.mSampleCount = samples, .mSignals = {{}}, .mFirstSample = first, .mTriggerSample = trigger};
}

TEST_F(ViewStateTest, FirstViewFollowsThePreference)
{
    using enum PostCaptureViewBehavior;
    const struct {
        const char* name;
        PostCaptureViewBehavior behavior;
        std::int64_t previousZoom, previousOffset;
        HandMadeCapture capture;
        double zoom, pan;
    } cases[] = {
        {"whole", WholeCapture, 0, 0, Flat(1'000'999 + 64, 64, 64), 1000, 64},
        {"whole, shorter than the graph", WholeCapture, 0, 0, Flat(250), 0.25, 0},
        {"trigger, no previous view", AroundTrigger, 0, 0, Flat(kLong, 0, kLong / 2), 50, kLong / 2 - 25'000},
        {"trigger, previous zoom", AroundTrigger, 2, 77, Flat(100'000, 0, 5000), 2, 4000},
        {"trigger near the start", AroundTrigger, 0, 0, Flat(100'000, 64, 5000), 50, 64},
        {"previous", PreviousView, 2, -300, Flat(100'000, 0, 5000), 2, 4700},
        {"previous, before the data", PreviousView, 2, -5001, Flat(100'000, 0, 5000), 2, 0},
        {"previous, after the data", PreviousView, 2, 95'001, Flat(100'000, 0, 5000), 2, 0},
        {"previous, but there is none", PreviousView, 0, 9, Flat(100'000, 0, 50'000), 50, 25'000},
        {"previous, from a damaged file", PreviousView, INT64_MAX, 9, Flat(100'000, 0, 50'000), 50, 25'000},
        {"trigger, previous zoom from a damaged file", AroundTrigger, -4, 0, Flat(100'000, 0, 50'000), 50, 25'000},
        {"garbled", PostCaptureViewBehavior{9}, 0, 0, Flat(100'000, 0, 50'000), 50, 25'000},
    };
    for (const auto& [name, behavior, previousZoom, previousOffset, capture, zoom, pan] : cases) {
        SCOPED_TRACE(name);
        Settings::GetInstance().SetPostCaptureViewBehavior(behavior);
        Settings::GetInstance().SetPreviousViewZoom(FixedPoint(previousZoom));
        Settings::GetInstance().SetPreviousViewOffset(FixedPoint(previousOffset));
        const auto session = Show(capture);
        EXPECT_EQ(mView.GetZoom(), FixedPoint(zoom));
        EXPECT_EQ(mView.GetPan(), FixedPoint(pan));
        EXPECT_EQ(session->GetZoom(), mView.GetZoom());
        EXPECT_EQ(session->GetPan(), mView.GetPan());
    }
}

TEST_F(ViewStateTest, SwitchingSessionsRestoresZoomAndPanExactly)
{
    const auto first = Show(Flat(kLong), FixedPoint::FromRaw(777), FixedPoint(kLong / 2));
    mView.ZoomIn(333, 1);
    FinishAnimations(mView);
    const View left{mView.GetZoom(), mView.GetPan()};
    ASSERT_NE(left.mPan.mValue % 256, 0);

    Show(Flat(1000));
    SwitchTo(first);
    EXPECT_EQ(mView.GetZoom(), left.mZoom);
    EXPECT_EQ(mView.GetPan(), left.mPan);
}

TEST_F(ViewStateTest, WildSavedViewsAndAGraphWithoutWidthAreHarmless)
{
    Show(Flat(100'000), FixedPoint(3), FixedPoint(100'001));
    EXPECT_EQ(mView.GetPan(), FixedPoint(0));

    const std::pair<std::int64_t, std::int64_t> views[] = {
        {-256, 0}, {INT64_MAX, 0}, {1, INT64_MIN}, {1, -std::int64_t{kLong}}, {kLong, 5000}};
    for (const int width : {1000, 0}) {
        for (const auto& [zoom, pan] : views) {
            mGraphWidth = width;
            Show(Flat(100'000), FixedPoint::FromRaw(zoom), FixedPoint::FromRaw(pan));
            mView.ZoomOut(500, 8);
            mView.ZoomIn(500, 1);
            mView.PanLeft(250);
            FinishAnimations(mView);
            mView.Jump(10, 90'000);
            FinishAnimations(mView);
            EXPECT_GT(mView.GetZoom(), FixedPoint(0)) << width << ", " << zoom;
            EXPECT_GE(mView.GetPan(), FixedPoint(0)) << width << ", " << zoom;
        }
    }
}

TEST_F(ViewStateTest, PixelsAndTimesFollowTheView)
{
    Show(Flat(kLong, 0, kLong / 2), FixedPoint(50), FixedPoint(kLong / 2 - 1000));
    std::int64_t first = 0;
    std::int64_t last = 0;
    mView.GetVisibleRange(first, last);
    EXPECT_EQ(first, kLong / 2 - 1000);
    EXPECT_EQ(last, first + 50'000);
    EXPECT_EQ(mView.PixelToSample(210), first + 500);
    int left = 0;
    int right = 0;
    mView.GetGraphBounds(left, right);
    EXPECT_EQ(left, 200);
    EXPECT_EQ(right, 1200);
    EXPECT_EQ(mView.SampleToPixel(first + 549), 10);
    EXPECT_EQ(mView.SampleSpanToPixels(kLong, 0), kLong / 50);

    double leftTime = 0;
    double atX = 0;
    double perPixel = 0;
    mView.GetTimeAtPixel(100, leftTime, atX, perPixel);
    EXPECT_DOUBLE_EQ(leftTime, -1e-3);
    EXPECT_DOUBLE_EQ(atX, 4e-3);
    EXPECT_DOUBLE_EQ(perPixel, 50e-6);
}

TEST_F(ViewStateTest, ClientsAreCalledInOrderAndOnlyWithASession)
{
    std::string calls;
    auto* decoration = reinterpret_cast<GraphDecoration*>(&calls);
    mView.SetAfterUpdateCallback([&](bool flag) { calls += flag ? "T" : "F"; });
    mView.AddDecorationClient(decoration, [&] { calls += "replaced"; });
    mView.AddDecorationClient(decoration, [&] { calls += "d"; });
    mView.AddChannelClient([&] { calls += "c"; });
    mView.AddClient([&] { calls += "g"; });

    mView.DelayedUpdateSlot(true);
    Show(Flat(1000));
    mView.ClearChannelClients();
    mView.RemoveDecorationClient(decoration);
    mView.UpdateClients(true);
    EXPECT_EQ(calls, "gcdFgT");
}

} // namespace
