#include "ui/waveform/view/ViewMath.h"

#include <gtest/gtest.h>

using Brelix::FixedPoint;

namespace {

constexpr std::int64_t kFar = std::int64_t{1} << 50;

constexpr FixedPoint Raw(std::int64_t value)
{
    return FixedPoint::FromRaw(value);
}

TEST(ViewMath, ConversionsTruncateTowardZero)
{
    const struct {
        View view;
        std::int64_t x, sampleAtX, pixelOfThatSample;
    } cases[] = {
        {{Raw(384), {}}, 3, 4, 2},
        {{Raw(384), {}}, -3, -4, -2},
        {{Raw(384), FixedPoint(-30)}, 1, -28, 1},
        {{Raw(384), FixedPoint(kFar)}, 3, kFar + 4, 2},
        // The distance times 65536 does not fit in 64 bits.
        {{FixedPoint(kFar / 1024), {}}, 1000, kFar / 1024 * 1000, 1000},
    };
    for (const auto& [view, x, sample, pixel] : cases) {
        EXPECT_EQ(PositionAtPixel(view, x).WholePart(), sample);
        EXPECT_EQ(PixelAtPosition(view, FixedPoint(sample)), pixel) << sample;
    }
}

TEST(ViewMath, FarPixelsStayOnTheirSideOfTheScreen)
{
    EXPECT_EQ(ClampToScreen(-40), -40);
    EXPECT_GT(ClampToScreen((std::int64_t{1} << 32) + 5), 100'000);
    EXPECT_LT(ClampToScreen(-(std::int64_t{1} << 32) + 5), -100'000);
}

TEST(ViewMath, ZoomStepsAndLimits)
{
    const struct {
        std::int64_t zoom;
        double amount;
        std::int64_t in, out;
    } steps[] = {{2560, 1, 1280, 5120}, {2560, 2, 853, 7680},         {2560, 8, 284, 23040},
                 {2560, 0, 2560, 2560}, {1000, 1 / 120.0, 992, 1007}, {kFar * 64, 1, kFar * 32, kFar * 128}};
    for (const auto& [zoom, amount, in, out] : steps) {
        EXPECT_EQ(ZoomedIn(Raw(zoom), amount).mValue, in);
        EXPECT_EQ(ZoomedOut(Raw(zoom), amount).mValue, out);
    }

    EXPECT_FALSE(IsZoomedInTooFar(Raw(2), 640));
    EXPECT_TRUE(IsZoomedInTooFar(Raw(2), 639));
    EXPECT_EQ(MaximumZoom({500, 1'000'500}, 1000).mValue, 256'000);
    EXPECT_EQ(MaximumZoom({0, 1001}, 1000).mValue, 257);
    EXPECT_EQ(MaximumZoom({7, 7}, 1000).mValue, 1);
    EXPECT_EQ(ZoomToFit(1000, 1000).mValue, 307);
}

TEST(ViewMath, JumpZoomsOutOnTheWayUnlessItIsShort)
{
    const View from = ViewCentredOn(Raw(12800), {}, 1000);
    const JumpPath far = PlanJump(from, Raw(12800), FixedPoint(100'000), 1000);
    EXPECT_EQ(ViewAlongJump(far, 0, 1000).mPan, from.mPan);
    EXPECT_EQ(ViewAlongJump(far, 0.125, 1000).mZoom.mValue, 12800 + (46'050 - 12800) / 2);
    EXPECT_EQ(ViewAlongJump(far, 0.5, 1000).mZoom.mValue, 46'050);
    EXPECT_EQ(PositionAtPixel(ViewAlongJump(far, 0.5, 1000), 500), FixedPoint(50'000));

    const JumpPath hop = PlanJump(from, Raw(12800), FixedPoint(-20'000), 1000);
    EXPECT_EQ(ViewAlongJump(hop, 0.5, 1000).mZoom.mValue, 12800);

    const JumpPath huge = PlanJump(from, Raw(3), Raw(kFar * 256 + 1), 1000);
    EXPECT_EQ(ViewAlongJump(huge, 1, 1000).mPan.mValue, kFar * 256 + 1 - 1500);
}

TEST(ViewMath, SliderAndPanAgree)
{
    const SampleRange capture{1000, 1000 + 410'000};
    const FixedPoint zoom(10);
    EXPECT_EQ(PanForSlider(zoom, capture, 1000, 700, 0, 100), FixedPoint(1000));
    EXPECT_EQ(PanForSlider(zoom, capture, 1000, 700, 600, 700), FixedPoint(401'000));
    EXPECT_EQ(PanForSlider(zoom, capture, 1000, 700, 150, 250), FixedPoint(101'000));
    EXPECT_EQ(PanForSlider(zoom, {0, kFar / 64 + 10'000}, 1000, 700, 150, 250), FixedPoint(kFar / 256));

    const SliderFractions slider = SliderForView({zoom, FixedPoint(101'000)}, capture, 1000);
    EXPECT_DOUBLE_EQ(slider.mPosition, 0.25);
    EXPECT_DOUBLE_EQ(slider.mSize, 1 / 41.0);

    // Neither an empty capture nor one that just fills the view divides by zero.
    for (const SampleRange nothingToScroll : {SampleRange{0, 0}, SampleRange{0, 10'000}}) {
        EXPECT_EQ(SliderForView({zoom, FixedPoint(5)}, nothingToScroll, 1000).mPosition, 0);
        EXPECT_EQ(SliderForView({zoom, FixedPoint(5)}, nothingToScroll, 1000).mSize, 1);
    }
}

TEST(ViewMath, MouseVelocity)
{
    EXPECT_EQ(AverageVelocity({}), 0);
    EXPECT_EQ(AverageVelocity({{100, 0.016}}), 0);
    EXPECT_EQ(AverageVelocity({{100, 9}, {90, 0.5}, {60, 0.25}}), 70);
    EXPECT_EQ(AverageVelocity({{100, 9}, {110, 0.5}, {140, 0}}), -20);
    EXPECT_EQ(AverageVelocity({{100, 9}, {0, 1e-12}}), INT32_MAX);
}

} // namespace
