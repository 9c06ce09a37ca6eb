#include "support/waveform/ViewTest.h"
#include "ui/waveform/ruler/RulerTicks.h"
#include "ui/waveform/ruler/TimingArrow.h"
#include "ui/waveform/ruler/TimingDisplay.h"

#include <cmath>

using Brelix::FixedPoint;

namespace {

// Wide enough for "0 s : 1 ms : 234 µs" and the like.
int SevenPixelsACharacter(const QString& text)
{
    return 7 * static_cast<int>(text.size());
}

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
        const std::vector<RulerTick> ticks =
            LayOutTicks(major - 250.5e-6, major + 949.5e-6, 1e-6, 35, SevenPixelsACharacter);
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

TEST(RulerTicks, AViewWithoutAMajorLabelSpellsOutTheTimeOfItsFirstTick)
{
    // Ticks are 100 pixels apart and a major one would come every 1000, so an 800-pixel view may hold none. In the
    // first view the major tick of 1.234 ms stands 50 pixels left of it: a label of 47 pixels or less ends there.
    const struct {
        double left;
        int majorLabelWidth;
        const char* first;
        const char* second;
    } cases[] = {
        {1234.05e-6, 47, "0 s : 1 ms : 234 \u00b5s : 100 ns", "+0.1 \u00b5s"},
        {1234.05e-6, 48, "+0.1 \u00b5s", "+0.2 \u00b5s"},
        {-1234.85e-6, 500, "- 0 s : 0 ms : 0 \u00b5s : 1234800 ns", "+0.1 \u00b5s"},
    };
    for (const auto& [left, majorLabelWidth, first, second] : cases) {
        const auto width = [&](const QString&) { return majorLabelWidth; };
        const std::vector<RulerTick> ticks = LayOutTicks(left, left + 800e-9, 1e-9, 35, width);
        const auto inView = std::ranges::find_if(ticks, [](const RulerTick& tick) { return tick.mX >= 0; });
        ASSERT_GE(ticks.end() - inView, 2);
        EXPECT_EQ(inView[0].mText, QString::fromUtf8(first));
        EXPECT_EQ(inView[1].mText, QString::fromUtf8(second));
        const auto majorInSight = [&](const RulerTick& tick) {
            return tick.mMajor && tick.mX < 800 && tick.mX + kMajorLabelX + majorLabelWidth > 0;
        };
        EXPECT_EQ(std::ranges::count_if(ticks, majorInSight), 1) << majorLabelWidth;
    }
}

// The time that a label reads, as a user reads it, in picoseconds: "- 0 s : 20 ms", "+0.3 ns".
std::int64_t ReadPicoseconds(QString text)
{
    const bool negative = text.startsWith(QStringLiteral("- "));
    text.remove(0, negative ? 2 : text.startsWith(u'+') ? 1 : 0);
    std::int64_t total = 0;
    for (const QString& group : text.split(QStringLiteral(" : "))) {
        const QStringList numberAndUnit = group.split(u' ');
        const QStringList units{"s", "ms", QString::fromUtf8("\u00b5s"), "ns", "ps"};
        const qsizetype unit = units.indexOf(numberAndUnit.value(1));
        EXPECT_TRUE(numberAndUnit.size() == 2 && unit >= 0) << text.toStdString();
        std::int64_t scale = 1;
        for (qsizetype i = unit; i < 4; ++i)
            scale *= 1000;
        QString digits = numberAndUnit.value(0);
        for (qsizetype point = digits.indexOf(u'.'); point >= 0 && point < digits.size() - 1; ++point)
            scale /= 10;
        bool number = false;
        total += digits.remove(u'.').toLongLong(&number) * scale;
        EXPECT_TRUE(number) << text.toStdString();
    }
    return negative ? -total : total;
}

TEST(RulerTicks, EachOffsetAddedToTheFullTimeBeforeItGivesTheTimeOfItsTick)
{
    // Views with a major tick in them and views between two, where the first tick spells out its time.
    const struct {
        double left;
        double right;
        double secondsPerPixel;
        std::int64_t stepPicoseconds;
        const char* fullTime; // the first full-time label
        const char* offset;   // the label after it
    } views[] = {
        {0.55e-3, 0.85e-3, 1e-6, 100'000'000, "0 s : 0 ms : 600 \u00b5s", "+0.1 ms"},
        {1.5, 1.9, 1e-3, 100'000'000'000, "1 s : 500 ms", "+0.1 s"},
        {12.34, 12.38, 1e-4, 10'000'000'000, "12 s : 340 ms", "+10 ms"},
        {-0.85e-3, -0.55e-3, 1e-6, 100'000'000, "- 0 s : 0 ms : 800 \u00b5s", "+0.1 ms"},
        {-0.45e-3, 0.35e-3, 1e-6, 100'000'000, "0 s : 0 ms", "+0.1 ms"},
        {-1.25e-3, -0.45e-3, 1e-6, 100'000'000, "- 0 s : 1 ms", "+0.1 ms"},
        {1234.05e-6, 1234.85e-6, 1e-9, 100'000, "0 s : 1 ms : 234 \u00b5s", "+0.1 \u00b5s"},
        {5.5e-12, 13.5e-12, 1e-14, 1, "0 s : 0 ms : 0 \u00b5s : 0 ns : 10 ps", "+1 ps"},
        {11.5e-12, 19.5e-12, 1e-14, 1, "0 s : 0 ms : 0 \u00b5s : 0 ns : 12 ps", "+1 ps"},
        {-19.5e-12, -11.5e-12, 1e-14, 1, "- 0 s : 0 ms : 0 \u00b5s : 0 ns : 19 ps", "+1 ps"},
        {115e-12, 195e-12, 1e-13, 10, "0 s : 0 ms : 0 \u00b5s : 0 ns : 120 ps", "+10 ps"},
        {20.5, 95.5, 0.1, 10'000'000'000'000, "30 s", "+10 s"},
        {-95.5, -20.5, 0.1, 10'000'000'000'000, "- 90 s", "+10 s"},
        {500'000.00055, 500'000.00085, 1e-6, 100'000'000, "500000 s : 0 ms : 600 \u00b5s", "+0.1 ms"},
    };
    for (const auto& [left, right, secondsPerPixel, step, fullTime, offset] : views) {
        const std::vector<RulerTick> ticks = LayOutTicks(left, right, secondsPerPixel, 35, SevenPixelsACharacter);
        const auto timeOf = [&](const RulerTick& tick) {
            return std::llround((left + tick.mX * secondsPerPixel) * 1e12 / static_cast<double>(step)) * step;
        };
        const auto firstFullTime = std::ranges::find_if(ticks, &RulerTick::mMajor);
        ASSERT_TRUE(firstFullTime != ticks.end() && firstFullTime + 1 != ticks.end()) << left;
        EXPECT_EQ(firstFullTime[0].mText.toStdString(), fullTime);
        EXPECT_EQ(firstFullTime[1].mText.toStdString(), offset);
        std::int64_t fullTimeBefore = 0;
        int offsets = 0;
        for (auto tick = firstFullTime; tick != ticks.end(); ++tick) {
            if (tick->mMajor) {
                fullTimeBefore = ReadPicoseconds(tick->mText);
                EXPECT_EQ(fullTimeBefore, timeOf(*tick)) << tick->mText.toStdString();
                continue;
            }
            EXPECT_EQ(fullTimeBefore + ReadPicoseconds(tick->mText), timeOf(*tick))
                << left << " s, " << tick->mText.toStdString() << " at " << tick->mX;
            ++offsets;
        }
        EXPECT_GE(offsets, 3) << left;
    }
}

TEST(RulerTicks, AScaleThatCannotBeLabelledHasNoTicks)
{
    const std::array<double, 3> scales[] = {{NAN, INFINITY, INFINITY}, {0, 0, 0},         {0, -1, -1e-3},
                                            {0, 1e15, 1e12},           {0, 1e-13, 1e-16}, {1e30, 1e30, 1e-6}};
    for (const auto& [left, right, perPixel] : scales)
        EXPECT_TRUE(LayOutTicks(left, right, perPixel, 35, SevenPixelsACharacter).empty()) << perPixel;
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

TEST_F(TimingDisplayTest, NoLabelIsDrawnOverAnother)
{
    // A major tick moves pixel by pixel from inside the view to well left of it. In a wide view at the deepest zoom of
    // a 24 MHz capture the next major tick is always in view; in a narrow one, at coarser steps whose ticks come little
    // more than one short label apart, it need not be, and the first tick in view may spell out its time.
    const struct {
        int width;
        std::int64_t zoom; // in 256ths of a sample per pixel
    } views[] = {{1300, 1}, {600, 3}, {500, 12}, {500, 123}, {500, 1229}, {500, 122'880}};
    constexpr std::int64_t kTickSample = 24'000'000; // 1 s
    for (const auto& [width, zoom] : views) {
        mGraphWidth = width;
        TimingDisplay ruler(nullptr, &mView);
        ruler.resize(width, 48);
        const FixedPoint panWithTickAt20 = FixedPoint::FromRaw(kTickSample * 256 - 20 * zoom);
        ruler.SetSession(Show({.mSampleRateHz = 24'000'000, .mSampleCount = 2 * kTickSample, .mSignals = {{}}},
                              FixedPoint::FromRaw(zoom), panWithTickAt20));
        ASSERT_EQ(mView.GetZoom(), FixedPoint::FromRaw(zoom));
        ASSERT_EQ(mView.GetPan(), panWithTickAt20);
        for (int tickX = 20; tickX > -300; --tickX) {
            ruler.ViewStateChanged();
            std::vector<QRect> labels;
            bool majorInSight = false;
            for (const TimingArrow* arrow : ruler.findChildren<TimingArrow*>()) {
                const QRect label = arrow->GetTextRect() & ruler.rect();
                if (arrow->isHidden() || label.isEmpty())
                    continue;
                majorInSight = majorInSight || arrow->IsMajor();
                for (const QRect& other : labels)
                    ASSERT_FALSE(label.intersects(other)) << width << " pixels, zoom " << zoom << ", tick at " << tickX;
                labels.push_back(label);
            }
            ASSERT_TRUE(majorInSight) << width << " pixels, zoom " << zoom << ", tick at " << tickX;
            mView.PanRight(1);
            FinishAnimations(mView);
        }
    }
}

} // namespace
