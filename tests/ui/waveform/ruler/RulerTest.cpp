#include "support/waveform/RulerReader.h"
#include "support/waveform/ViewTest.h"
#include "ui/waveform/ruler/RulerTicks.h"
#include "ui/waveform/ruler/TimingArrow.h"
#include "ui/waveform/ruler/TimingDisplay.h"

#include <cmath>
#include <optional>
#include <string>

using Brelix::FixedPoint;

namespace {

const int kSpacing = SpacingFor(SevenPixelsACharacter);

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

TEST(RulerTicks, OffsetsOfTenStepsAndMoreKeepTheUnitOfTheirStep)
{
    const struct {
        std::int64_t steps;
        int power;
        const char* text;
    } cases[] = {
        {10, -6, "+10 \u00b5s"}, {12, -5, "+120 \u00b5s"}, {12, -4, "+1.2 ms"}, {7, -4, "+0.7 ms"},
        {15, -12, "+15 ps"},     {12, 3, "+12000 s"},      {0, 0, "+0 s"},
    };
    for (const auto& [steps, power, text] : cases)
        EXPECT_EQ(GetOffsetLabel(steps, power), QString::fromUtf8(text));
}

TEST(RulerTicks, StepIsThePowerOfTenAboveOneLabel)
{
    // The second view lies beyond 2^32 steps.
    for (const double major : {0.0, 500'000.0}) {
        const std::vector<RulerTick> ticks = LayOutTicks(major - 250.5e-6, 1200, 1e-6, kSpacing, SevenPixelsACharacter);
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

// Whether a major label lies wholly in a view of that width.
bool IsWhollyInView(const RulerTick& tick, int labelWidth, double viewWidth)
{
    return tick.mMajor && !tick.mText.isEmpty() && tick.mX + kMajorLabelX >= 0 &&
           tick.mX + kMajorLabelX + labelWidth <= viewWidth;
}

TEST(RulerTicks, AFullTimeThatAnEdgeCutsGivesWayToOneWhollyInView)
{
    // Ticks are 100 pixels apart and a major one would come every 1000, so an 800-pixel view may hold none. The major
    // tick of 1.234 ms stands 50 pixels left of the first two views and 55 pixels left of the right edge of the fourth
    // and fifth. In the narrow view no tick has room for a label of 250 pixels.
    const struct {
        double left;
        int viewWidth;
        int majorLabelWidth;
        const char* fullTime; // "" where none stands
        int fullTimeX;
        const char* atTheMajorTick; // what the tick of 1.234 ms, or of -1.234 ms, reads
    } cases[] = {
        {1234.05e-6, 800, 40, "0 s : 1 ms : 234 \u00b5s : 100 ns", 50, ""},
        {1234.05e-6, 800, 80, "0 s : 1 ms : 234 \u00b5s : 100 ns", 50, ""},
        {-1234.85e-6, 800, 500, "- 0 s : 0 ms : 0 \u00b5s : 1234800 ns", 50, "+0.8 \u00b5s"},
        {1233.255e-6, 800, 47, "0 s : 1 ms : 234 \u00b5s", 745, "0 s : 1 ms : 234 \u00b5s"},
        {1233.255e-6, 800, 60, "0 s : 1 ms : 233 \u00b5s : 300 ns", 45, "+0.7 \u00b5s"},
        {1233.75e-6, 260, 250, "", 0, ""},
    };
    for (const auto& [left, viewWidth, majorLabelWidth, fullTime, fullTimeX, atTheMajorTick] : cases) {
        const auto width = [&](const QString& text) {
            return text.startsWith(u'+') ? SevenPixelsACharacter(text) : majorLabelWidth;
        };
        const std::vector<RulerTick> ticks = LayOutTicks(left, viewWidth, 1e-9, kSpacing, width);
        const auto shows = [&](const RulerTick& tick) {
            return tick.mMajor && !tick.mText.isEmpty() && tick.mX < viewWidth &&
                   tick.mX + kMajorLabelX + majorLabelWidth > 0;
        };
        const auto timeOf = [&](const RulerTick& tick) { return std::llround((left + tick.mX * 1e-9) * 1e7); };
        const auto majorTick = std::ranges::find(ticks, left < 0 ? -12'340 : 12'340, timeOf);
        ASSERT_NE(majorTick, ticks.end()) << left;
        EXPECT_EQ(majorTick->mText, QString::fromUtf8(atTheMajorTick));

        const auto shown = std::ranges::find_if(ticks, shows);
        if (*fullTime == '\0') {
            EXPECT_TRUE(shown == ticks.end());
            // The tall tick stays, without a label.
            EXPECT_TRUE(majorTick->mMajor);
            continue;
        }
        ASSERT_NE(shown, ticks.end()) << left << ", " << majorLabelWidth;
        EXPECT_EQ(shown->mText, QString::fromUtf8(fullTime));
        EXPECT_NEAR(shown->mX, fullTimeX, 1);
        EXPECT_TRUE(IsWhollyInView(*shown, majorLabelWidth, viewWidth));
        EXPECT_EQ(std::ranges::count_if(ticks, shows), 1) << left << ", " << majorLabelWidth;
        ASSERT_NE(shown + 1, ticks.end());
        EXPECT_EQ(shown[1].mText, QString::fromUtf8("+0.1 \u00b5s"));
    }
}

TEST(RulerTicks, AFullTimeIsJudgedInTheWholePixelsOfItsView)
{
    // A label that ends on the last pixel is in view. Days into a capture, the times of the two edges tell the width
    // of the view only to a few pixels: 797 for 796 in the last view, where the major label would end on pixel 797.
    const struct {
        double left;
        int width;
        double secondsPerPixel;
        LabelWidth measure;
        const char* fullTime;
        int x;
    } views[] = {
        {-6494.6609306, 88, 10.5415702, FontLikeWidth, "- 6000 s", 46},
        {-7.1676541886700938e-09, 400, 4.6415888336127721e-13, SevenPixelsACharacter,
         "- 0 s : 0 ms : 0 \u00b5s : 0 ns : 7100 ps", 145},
        {1221940.6034724524, 796, 7.7141986992664079e-11, FontLikeWidth, "1221940 s : 603 ms : 472 \u00b5s : 460 ns",
         99},
    };
    for (const auto& [left, width, secondsPerPixel, measure, fullTime, x] : views) {
        const RulerView view{left, width, secondsPerPixel, measure};
        const std::vector<RulerTick> ticks = LayOutTicks(left, width, secondsPerPixel, SpacingFor(measure), measure);
        const RulerReading reading = ReadRuler(ticks, view);
        EXPECT_EQ(reading.mFullTimesWhollyInView, 1) << Describe(ticks, view);
        EXPECT_EQ(reading.mFullTimesCut, 0) << Describe(ticks, view);
        const auto shown = std::ranges::find(ticks, QString::fromUtf8(fullTime), &RulerTick::mText);
        ASSERT_NE(shown, ticks.end()) << Describe(ticks, view);
        EXPECT_EQ(shown->mX, x);
    }
}

// Where a label would say something else than its tick's time, or is drawn over another.
std::string Faults(const RulerReading& reading)
{
    std::string faults;
    for (const std::vector<std::string>* list : {&reading.mMisreadings, &reading.mOverlaps}) {
        for (const std::string& fault : *list)
            faults += "\n  " + fault;
    }
    return faults;
}

TEST(RulerTicks, EachOffsetAddedToTheFullTimeBeforeItGivesTheTimeOfItsTick)
{
    // Views with a major tick in them, views between two, where the first tick spells out its time, and views whose
    // only major tick stands at an edge, where its label would be cut: the 11 ms of a 4 MHz capture near the right
    // edge, the 1.2 s just left of the left edge, and the 280 µs of a 54 MHz capture about 80 pixels from the right
    // edge, after which the offsets count on from the first tick.
    const struct {
        double left;
        int width;
        double secondsPerPixel;
        const char* fullTime;  // the first full-time label
        const char* offset;    // the label after it
        const char* last = ""; // the last label in view, where it says more
        LabelWidth measure = SevenPixelsACharacter;
    } views[] = {
        {0.55e-3, 300, 1e-6, "0 s : 0 ms : 600 \u00b5s", "+0.1 ms"},
        {1.5, 400, 1e-3, "1 s : 500 ms", "+0.1 s"},
        {12.34, 400, 1e-4, "12 s : 340 ms", "+10 ms"},
        {-0.85e-3, 300, 1e-6, "- 0 s : 0 ms : 800 \u00b5s", "+0.1 ms"},
        {-0.45e-3, 800, 1e-6, "0 s : 0 ms", "+0.1 ms"},
        {-1.25e-3, 800, 1e-6, "- 0 s : 1 ms", "+0.1 ms"},
        {1234.05e-6, 800, 1e-9, "0 s : 1 ms : 234 \u00b5s : 100 ns", "+0.1 \u00b5s"},
        {5.5e-12, 800, 1e-14, "0 s : 0 ms : 0 \u00b5s : 0 ns : 10 ps", "+1 ps"},
        {11.5e-12, 800, 1e-14, "0 s : 0 ms : 0 \u00b5s : 0 ns : 12 ps", "+1 ps"},
        {-19.5e-12, 800, 1e-14, "- 0 s : 0 ms : 0 \u00b5s : 0 ns : 19 ps", "+1 ps"},
        {115e-12, 800, 1e-13, "0 s : 0 ms : 0 \u00b5s : 0 ns : 120 ps", "+10 ps"},
        {20.5, 750, 0.1, "30 s", "+10 s"},
        {-95.5, 750, 0.1, "- 90 s", "+10 s"},
        {500'000.00055, 300, 1e-6, "500000 s : 0 ms : 600 \u00b5s", "+0.1 ms"},
        {10.42e-3, 960, 0.625e-6, "0 s : 10 ms : 500 \u00b5s", "+0.1 ms"},
        {10.38e-3, 960, 0.625e-6, "0 s : 10 ms : 400 \u00b5s", "+0.1 ms"},
        {1.202, 800, 1e-4, "1 s : 210 ms", "+10 ms"},
        {-1.198, 800, 1e-4, "- 0 s : 1190 ms", "+10 ms"},
        {0.000271002686, 570, 1.86296e-8, "0 s : 0 ms : 271 \u00b5s", "+1 \u00b5s", "+10 \u00b5s", FontLikeWidth},
        {-0.000279996684, 620, 1.86296e-8, "- 0 s : 0 ms : 279 \u00b5s", "+1 \u00b5s", "+10 \u00b5s", FontLikeWidth},
    };
    for (const auto& [left, width, secondsPerPixel, fullTime, offset, last, measure] : views) {
        const RulerView view{left, width, secondsPerPixel, measure};
        const std::vector<RulerTick> ticks = LayOutTicks(left, width, secondsPerPixel, SpacingFor(measure), measure);
        const auto firstFullTime =
            std::ranges::find_if(ticks, [](const RulerTick& tick) { return tick.mMajor && !tick.mText.isEmpty(); });
        ASSERT_TRUE(firstFullTime != ticks.end() && firstFullTime + 1 != ticks.end()) << Describe(ticks, view);
        EXPECT_EQ(firstFullTime[0].mText.toStdString(), fullTime);
        EXPECT_EQ(firstFullTime[1].mText.toStdString(), offset);
        if (*last != '\0') {
            const auto lastInView = std::ranges::find_if(ticks.rbegin(), ticks.rend(),
                                                         [&](const RulerTick& tick) { return tick.mX < view.mWidth; });
            EXPECT_EQ(lastInView->mText.toStdString(), last) << Describe(ticks, view);
        }
        const RulerReading reading = ReadRuler(ticks, view);
        EXPECT_TRUE(reading.mMisreadings.empty() && reading.mOverlaps.empty())
            << Describe(ticks, view) << Faults(reading);
        EXPECT_GE(reading.mFullTimesWhollyInView, 1) << left;
        EXPECT_GE(reading.mOffsetsRead, 2) << left;
    }
}

TEST(RulerTicks, AStepWithoutRoomForItsOffsetsGivesWayToTheNext)
{
    // Labels 42 pixels apart have room for "+0.9 ms" but not for "+90000 s" or "+900000 s".
    const struct {
        double secondsPerPixel;
        double left;
        double step;
    } views[] = {
        {230, 1e6, 1e5}, {230, -1e6, 1e5}, {238.1, 1e6, 1e5}, {2300, 3e6, 1e6}, {2300, -2e5, 1e6}, {1e-5, 0.5, 1e-3},
    };
    for (const auto& [secondsPerPixel, left, step] : views) {
        const RulerView view{left, 1000, secondsPerPixel, FontLikeWidth};
        const std::vector<RulerTick> ticks =
            LayOutTicks(left, 1000, secondsPerPixel, SpacingFor(FontLikeWidth), FontLikeWidth);
        ASSERT_GE(ticks.size(), 2U) << Describe(ticks, view);
        EXPECT_NEAR(ticks[1].mX - ticks[0].mX, step / secondsPerPixel, 1) << Describe(ticks, view);
        const RulerReading reading = ReadRuler(ticks, view);
        EXPECT_TRUE(reading.mMisreadings.empty() && reading.mOverlaps.empty())
            << Describe(ticks, view) << Faults(reading);
        EXPECT_EQ(reading.mFullTimesWhollyInView, 1) << Describe(ticks, view);
    }
}

TEST(RulerTicks, AViewWithRoomForAFullTimeShowsOneWhollyInView)
{
    // A major tick after the trigger or before it moves from well left of the view to just past its right edge,
    // at every scale from picoseconds to seconds a pixel, in views of 400 to 2500 pixels.
    int views = 0;
    for (int third = -42; third <= 0; ++third) {
        const double secondsPerPixel = std::pow(10.0, third / 3.0);
        const double step = std::pow(10.0, GetPowerOfTen(kSpacing * secondsPerPixel) + 1);
        for (const int viewWidth : {400, 1000, 2500}) {
            for (const double major : {123 * 10 * step, -7 * 10 * step}) {
                for (double majorX = -400; majorX < viewWidth + 40; majorX += 17.3) {
                    const RulerView view{major - majorX * secondsPerPixel, viewWidth, secondsPerPixel,
                                         SevenPixelsACharacter};
                    const std::vector<RulerTick> ticks =
                        LayOutTicks(view.mLeft, viewWidth, secondsPerPixel, kSpacing, SevenPixelsACharacter);
                    const RulerReading reading = ReadRuler(ticks, view);
                    ASSERT_TRUE(reading.mMisreadings.empty() && reading.mOverlaps.empty())
                        << Describe(ticks, view) << Faults(reading);
                    if (reading.mRoomForAFullTime) {
                        ASSERT_GE(reading.mFullTimesWhollyInView, 1) << Describe(ticks, view);
                    }
                    // A cut label is left only where a whole one can be read as well.
                    if (reading.mFullTimesCut > 0) {
                        ASSERT_GE(reading.mFullTimesWhollyInView, 1) << Describe(ticks, view);
                    }
                    ++views;
                }
            }
        }
    }
    EXPECT_GT(views, 10'000);
}

TEST(RulerTicks, AScaleThatCannotBeLabelledHasNoTicks)
{
    const struct {
        double left;
        int width;
        double perPixel;
    } scales[] = {{NAN, 1000, INFINITY}, {0, 0, 0},        {0, 1000, -1e-3},
                  {0, 1000, 1e12},       {0, 1000, 1e-16}, {1e30, 0, 1e-6}};
    for (const auto& [left, width, perPixel] : scales)
        EXPECT_TRUE(LayOutTicks(left, width, perPixel, kSpacing, SevenPixelsACharacter).empty()) << perPixel;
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

TEST_F(TimingDisplayTest, EveryLabelLiesWithinItsTick)
{
    // Its widget would cut a label that is longer than the room kept for its kind.
    TimingArrow arrow(nullptr, "timing_display/arrow3.png", "timing_display/top_arrow.png", 48);
    const struct {
        bool major;
        const char* text;
    } labels[] = {
        {false, "+100000 s"},     {true, "- 0 s : 0 ms : 0 \u00b5s : 0 ns : 7171631307769700 ps"},
        {false, "+1 \u00b5s"},    {true, "0 s"},
        {false, "+9000000000 s"},
    };
    for (const auto& [major, text] : labels) {
        arrow.SetTick(major, QString::fromUtf8(text), 100);
        EXPECT_EQ(arrow.x(), 95);
        EXPECT_TRUE(arrow.geometry().contains(arrow.GetTextRect())) << text;
    }
}

TEST_F(TimingDisplayTest, NoLabelIsDrawnOverAnother)
{
    // A major tick moves pixel by pixel from inside the view to well left of it. In a wide view at the deepest zoom of
    // a 24 MHz capture the next major tick is always in view; in a narrow one, at coarser steps whose ticks come little
    // more than one short label apart, it need not be, and the first tick in view may spell out its time. The same
    // before the trigger, and in captures of days, where a step of one label's width has no room for its offsets.
    const struct {
        int width;
        std::int64_t zoom; // in 256ths of a sample per pixel
        std::uint32_t sampleRateHz = 24'000'000;
        std::uint64_t tickSample = 24'000'000; // 1 s, or 1 s before the trigger
        std::uint64_t triggerSample = 0;
    } views[] = {
        {1300, 1},
        {600, 3},
        {500, 12},
        {500, 123},
        {500, 1229},
        {500, 122'880},
        {500, 1, 24'000'000, 24'000'000, 48'000'000},
        {500, 1229, 24'000'000, 24'000'000, 48'000'000},
        {500, 238 * 256, 1, 1'000'000},
        {500, 2300 * 256, 1, 10'000'000},
        {1000, 2300 * 256, 1, 10'000'000},
    };
    for (const auto& [width, zoom, sampleRateHz, tickSample, triggerSample] : views) {
        mGraphWidth = width;
        TimingDisplay ruler(nullptr, &mView);
        ruler.resize(width, 48);
        const std::string view = std::to_string(width) + " pixels, zoom " + std::to_string(zoom) + " at " +
                                 std::to_string(sampleRateHz) + " Hz";
        const FixedPoint panWithTickAt20 = FixedPoint::FromRaw(static_cast<std::int64_t>(tickSample) * 256 - 20 * zoom);
        ruler.SetSession(Show({.mSampleRateHz = sampleRateHz,
                               .mSampleCount = 3 * tickSample,
                               .mSignals = {{}},
                               .mTriggerSample = triggerSample},
                              FixedPoint::FromRaw(zoom), panWithTickAt20));
        ASSERT_EQ(mView.GetZoom(), FixedPoint::FromRaw(zoom)) << view;
        ASSERT_EQ(mView.GetPan(), panWithTickAt20) << view;
        for (int tickX = 20; tickX > -300; --tickX) {
            ruler.ViewStateChanged();
            std::vector<QRect> labels;
            bool fullTimeWhollyShown = false;
            for (const TimingArrow* arrow : ruler.findChildren<TimingArrow*>()) {
                const QRect label = arrow->GetTextRect() & arrow->geometry() & ruler.rect();
                if (arrow->isHidden() || label.isEmpty())
                    continue;
                fullTimeWhollyShown = fullTimeWhollyShown || (arrow->IsMajor() && label == arrow->GetTextRect());
                for (const QRect& other : labels)
                    ASSERT_FALSE(label.intersects(other)) << view << ", tick at " << tickX;
                labels.push_back(label);
            }
            ASSERT_TRUE(fullTimeWhollyShown) << view << ", tick at " << tickX;
            mView.PanRight(1);
            FinishAnimations(mView);
        }
    }
}

} // namespace
