#include "support/waveform/ViewTest.h"
#include "ui/waveform/ruler/RulerTicks.h"
#include "ui/waveform/ruler/TimingDisplay.h"

#include <cmath>

using Brelix::FixedPoint;

namespace {

TEST(RulerTicks, MajorLabelsSpellOutTheTime)
{
    const struct {
        std::int64_t tick;
        int power;
        const char* text;
    } cases[] = {
        {0, -3, "0 s : 0 ms"},
        {0, 2, "0 s"},
        {10, -4, "0 s : 1 ms"},
        {30, -1, "3 s"},
        {10, 1, "100 s"},
        {-20, 0, "- 20 s"},
        {-20, -3, "- 0 s : 20 ms"},
        {-123'450, -5, "- 0 s : 0 ms : 1234500 µs"},
        {123'450, -8, "0 s : 1 ms : 234 µs : 500 ns"},
        {200'000, -2, "2000 s : 0 ms"},
        {50, -11, "0 s : 0 ms : 0 µs : 0 ns : 500 ps"},
        {360'000'000'010, -8, "3600 s : 0 ms : 0 µs : 100 ns"},
    };
    for (const auto& [tick, power, text] : cases)
        EXPECT_EQ(GetMajorLabel(tick, power).toStdString(), text);
}

TEST(RulerTicks, MinorLabelsCountFromTheMajorTickBefore)
{
    const struct {
        std::int64_t tick;
        int power;
        const char* text;
    } cases[] = {
        {3, -12, "+3 ps"}, {3, -11, "+30 ps"},      {3, -10, "+0.3 ns"}, {360'000'000'017, -8, "+70 ns"},
        {3, -6, "+3 µs"},  {-3, -4, "+0.7 ms"},     {14, -1, "+0.4 s"},  {2, 0, "+2 s"},
        {2, 1, "+20 s"},   {9, 9, "+9000000000 s"},
    };
    for (const auto& [tick, power, text] : cases)
        EXPECT_EQ(GetMinorLabel(tick, power).toStdString(), text);
}

TEST(RulerTicks, StepIsThePowerOfTenAboveOneLabel)
{
    // The second view lies beyond 2^32 steps.
    for (const double major : {0.0, 500'000.0}) {
        const std::vector<RulerTick> ticks = LayOutTicks(major - 250.5e-6, major + 949.5e-6, 1e-6, 35);
        ASSERT_GE(ticks.size(), 13U);
        const auto first = std::ranges::find_if(ticks, [](const RulerTick& tick) { return tick.mX >= 0; });
        ASSERT_EQ(ticks.end() - first, 13);
        for (int i = 0; i < 13; ++i) {
            EXPECT_EQ(first[i].mX, 50 + 100 * i);
            EXPECT_EQ(first[i].mMajor, i == 2 || i == 12);
        }
        EXPECT_EQ(first[0].mText, "+0.8 ms");
        EXPECT_EQ(first[12].mText, QString("%1 s : 1 ms").arg(major));
    }
}

TEST(RulerTicks, AViewWithoutAMajorTickSpellsOutTheTimeOfItsFirstTick)
{
    // Ticks are 100 pixels apart and a major one would come every 1000, so an 800-pixel view may hold none.
    const struct {
        double left;
        const char* first;
        const char* second;
    } cases[] = {
        {1234.05e-6, "0 s : 1 ms : 234 \u00b5s : 100 ns", "+0.2 \u00b5s"},
        {-1234.85e-6, "- 0 s : 0 ms : 0 \u00b5s : 1234800 ns", "+0.3 \u00b5s"},
    };
    for (const auto& [left, first, second] : cases) {
        const std::vector<RulerTick> ticks = LayOutTicks(left, left + 800e-9, 1e-9, 35);
        const auto inView = std::ranges::find_if(ticks, [](const RulerTick& tick) { return tick.mX >= 0; });
        ASSERT_GE(ticks.end() - inView, 2);
        EXPECT_TRUE(inView[0].mMajor);
        EXPECT_EQ(inView[0].mText, QString::fromUtf8(first));
        EXPECT_FALSE(inView[1].mMajor);
        EXPECT_EQ(inView[1].mText, QString::fromUtf8(second));
        EXPECT_EQ(
            std::count_if(inView, ticks.end(), [](const RulerTick& tick) { return tick.mMajor && tick.mX < 800; }), 1);
    }
}

TEST(RulerTicks, AScaleThatCannotBeLabelledHasNoTicks)
{
    const std::array<double, 3> scales[] = {{NAN, INFINITY, INFINITY}, {0, 0, 0},         {0, -1, -1e-3},
                                            {0, 1e15, 1e12},           {0, 1e-13, 1e-16}, {1e30, 1e30, 1e-6}};
    for (const auto& [left, right, perPixel] : scales)
        EXPECT_TRUE(LayOutTicks(left, right, perPixel, 35).empty()) << perPixel;
}

using TimingDisplayTest = ViewTest;

TEST_F(TimingDisplayTest, TicksStandOverTheirSamplesAndGoWithTheSession)
{
    TimingDisplay ruler(nullptr, &mView);
    ruler.resize(1000, 48);
    const QImage empty = Snapshot(ruler);
    const auto columnsWithTick = [&](int y) {
        const QImage image = Snapshot(ruler);
        std::vector<int> columns;
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != empty.pixel(x, y))
                columns.push_back(x);
        }
        return columns;
    };

    ruler.SetSession(Show({.mSampleCount = 100'000, .mSignals = {{}}, .mTriggerSample = 5000}, FixedPoint(0.5),
                          FixedPoint(4949.75)));
    ruler.ViewStateChanged();
    EXPECT_EQ(columnsWithTick(46), (std::vector{100, 300, 500, 700, 900}));
    EXPECT_EQ(columnsWithTick(22), (std::vector{100}));

    ruler.SetSession(nullptr);
    ruler.ViewStateChanged();
    EXPECT_EQ(Snapshot(ruler), empty);
}

} // namespace
