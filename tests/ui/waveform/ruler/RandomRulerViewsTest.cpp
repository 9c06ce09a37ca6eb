#include "support/waveform/RulerReader.h"
#include "ui/waveform/ruler/RulerTicks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// The same views on every run and with every standard library: mt19937_64 is defined to the bit.
class Draw {
public:
    double Uniform(double low, double high)
    {
        return low + (high - low) * static_cast<double>(mEngine() >> 11) * 0x1.0p-53;
    }
    int Between(int low, int high) { return low + static_cast<int>(mEngine() % static_cast<unsigned>(high - low + 1)); }

private:
    std::mt19937_64 mEngine{48};
};

// Near the trigger, well before it, or days into the capture.
double RandomLeft(Draw& draw, double viewSeconds)
{
    switch (draw.Between(0, 3)) {
    case 0:
        return viewSeconds * draw.Uniform(-1.5, 0.5);
    case 1:
        return -viewSeconds * std::pow(10.0, draw.Uniform(0, 6));
    case 2:
        return 86'400 * draw.Uniform(1, 30);
    default:
        return -86'400 * draw.Uniform(1, 30);
    }
}

struct Faults {
    int mViews = 0;
    int mMisread = 0;
    int mOverlapping = 0;
    int mNoFullTimeWhereOneFits = 0;
    int mCutBesideNoWholeOne = 0;
    std::vector<std::string> mExamples;

    void Add(int& count, const std::string& what, const std::vector<RulerTick>& ticks, const RulerView& view)
    {
        if (++count <= 2)
            mExamples.push_back(what + ", " + Describe(ticks, view));
    }
};

TEST(RandomRulerViews, EveryLabelReadsItsTicksTimeWhollyInViewAndApart)
{
    // From the deepest zoom of a fast capture to ten hours a pixel, in rulers of 60 to 6000 pixels, each with a font
    // close to the ruler's own and with one of seven pixels a character.
    constexpr int kViewsPerMeasure = 50'000;
    const LabelWidth measures[] = {FontLikeWidth, SevenPixelsACharacter};
    Draw draw;
    Faults faults;
    for (const LabelWidth& measure : measures) {
        for (int i = 0; i < kViewsPerMeasure; ++i) {
            const int width = draw.Between(60, 6000);
            const double secondsPerPixel = std::pow(10.0, draw.Uniform(std::log10(3.9e-11), std::log10(36'000)));
            const RulerView view{RandomLeft(draw, width * secondsPerPixel), width, secondsPerPixel, measure};
            const std::vector<RulerTick> ticks =
                LayOutTicks(view.mLeft, width, secondsPerPixel, SpacingFor(measure), measure);
            ++faults.mViews;
            const RulerReading reading = ReadRuler(ticks, view);
            if (!reading.mMisreadings.empty())
                faults.Add(faults.mMisread, reading.mMisreadings.front(), ticks, view);
            if (!reading.mOverlaps.empty())
                faults.Add(faults.mOverlapping, reading.mOverlaps.front(), ticks, view);
            if (reading.mRoomForAFullTime && reading.mFullTimesWhollyInView == 0)
                faults.Add(faults.mNoFullTimeWhereOneFits, "no full time wholly in view", ticks, view);
            if (reading.mFullTimesCut > 0 && reading.mFullTimesWhollyInView == 0)
                faults.Add(faults.mCutBesideNoWholeOne, "only a cut full time", ticks, view);
        }
    }
    std::string examples;
    for (const std::string& example : faults.mExamples)
        examples += "\n  " + example;
    EXPECT_EQ(faults.mMisread + faults.mOverlapping + faults.mNoFullTimeWhereOneFits + faults.mCutBesideNoWholeOne, 0)
        << "of " << faults.mViews << " views, " << faults.mMisread << " misread, " << faults.mOverlapping
        << " overlap, " << faults.mNoFullTimeWhereOneFits << " show no full time where one fits, "
        << faults.mCutBesideNoWholeOne << " show only a cut one" << examples;
}

} // namespace
