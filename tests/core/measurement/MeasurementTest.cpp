#include "core/annotations/ChannelMeasurement.h"
#include "core/measurement/MeasurementKinds.h"
#include "core/measurement/RangeMeter.h"
#include "support/core/CoreFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using enum MeasurementId;

constexpr double kNone = -1;
constexpr double kMicro = 1e-6;

class MeasurementTest : public testing::Test {
protected:
    MeasurementTest() { mCore.AddCapture({.mSampleCount = 40, .mSignals = {{0, {5, 9, 15, 19, 25, 29}}}}); }

    ChannelMeasurement WithAllKinds(std::int64_t left, std::int64_t right)
    {
        ChannelMeasurement measurement(&mCore.mApi, "Measurement");
        std::vector<MeasurementId> ids;
        for (const MeasurementKind& kind : kMeasurementKinds)
            ids.push_back(kind.mId);
        measurement.SetEnabledMeasurements(ids);
        measurement.SetSamples(left, 0, right, mCore.Ch(0), false);
        return measurement;
    }

    static double Result(const ChannelMeasurement& measurement, MeasurementId id)
    {
        return measurement.ComputeMeasurements().at(id).GetResult().value_or(kNone);
    }

    CoreFixture mCore;
};

TEST_F(MeasurementTest, MeasuresEveryKindOverARange)
{
    constexpr double x = kNone;
    const struct {
        std::int64_t left, right;
        double width, duty;                  // samples, percent
        std::array<double, 5> counts;        // rising, falling, positive, negative, periods
        double positiveWidth, negativeWidth; // samples; all pulses of a level are alike
        double averagePeriod, averageDuty;
    } cases[] = {
        {3, 27, 24, 1000.0 / 24, {3, 2, 2, 2, 2}, 4, 6, 10, 40},
        {5, 25, 20, 40, {3, 2, 2, 2, 2}, 4, 6, 10, 40},
        {6, 24, 18, 700.0 / 18, {1, 2, 1, 1, 1}, 4, 6, 10, 40},
        {5, 19, 14, 800.0 / 14, {2, 2, 2, 1, 1}, 4, 6, 10, 40},
        {9, 25, 16, 25, {2, 2, 1, 2, 1}, 4, 6, 10, 40},
        {4, 10, 6, 400.0 / 6, {1, 1, 1, 0, 0}, 4, x, x, x},
        {7, 12, 5, 40, {0, 1, 0, 0, 0}, x, x, x, x},
        {10, 14, 4, 0, {x, x, x, x, x}, x, x, x, x},
        {6, 8, 2, 100, {x, x, x, x, x}, x, x, x, x},
        {15, 15, 0, x, {1, 0, 0, 0, 0}, x, x, x, x},
        // The end of the data is no edge.
        {30, 40, 10, 0, {x, x, x, x, x}, x, x, x, x},
        // What only a damaged file holds.
        {27, 3, 24, 1000.0 / 24, {3, 2, 2, 2, 2}, 4, 6, 10, 40},
        {INT64_MIN, INT64_MAX, 40, 30, {3, 3, 3, 2, 2}, 4, 6, 10, 40},
        {900, 1000, 0, x, {x, x, x, x, x}, x, x, x, x},
    };
    const auto seconds = [](double samples) { return samples == kNone ? kNone : samples * kMicro; };
    const auto hertz = [](double samples) { return samples <= 0 ? samples : 1 / (samples * kMicro); };

    for (const auto& c : cases) {
        const std::map<MeasurementId, double> expected = {
            {Width, seconds(c.width)},
            {Period, seconds(c.width)},
            {Frequency, hertz(c.width)},
            {DutyCycle, c.duty},
            {RisingEdges, c.counts[0]},
            {FallingEdges, c.counts[1]},
            {PositivePulses, c.counts[2]},
            {NegativePulses, c.counts[3]},
            {CompletePeriods, c.counts[4]},
            {NarrowestPositivePulse, seconds(c.positiveWidth)},
            {WidestPositivePulse, seconds(c.positiveWidth)},
            {NarrowestNegativePulse, seconds(c.negativeWidth)},
            {WidestNegativePulse, seconds(c.negativeWidth)},
            {AveragePeriod, seconds(c.averagePeriod)},
            {AverageFrequency, hertz(c.averagePeriod)},
            {AverageDutyCycle, c.averageDuty},
        };
        const ChannelMeasurement measurement = WithAllKinds(c.left, c.right);
        for (const auto& [id, value] : expected) {
            EXPECT_NEAR(Result(measurement, id), value, std::abs(value) * 1e-9)
                << measurement.GetMeasurementName(id) << " of " << c.left << " to " << c.right;
        }
    }
}

TEST_F(MeasurementTest, ACycleHasTheWidthOfItsFirstPulseAndTheDutyOfItsHighOne)
{
    ChannelMeasurement measurement(&mCore.mApi, "Measurement");
    measurement.SetSamples(5, 9, 15, mCore.Ch(0), true);
    const MeasurementValues values = measurement.ComputeMeasurements();
    EXPECT_EQ(values.size(), 3u);
    EXPECT_EQ(values.at(Width).GetText(false), "Width: 4 μs");
    EXPECT_EQ(values.at(Frequency).GetText(true), "100 kHz");
    EXPECT_EQ(values.at(DutyCycle).GetText(true), "40 %");

    measurement.SetSamples(9, 15, 19, mCore.Ch(0), true);
    EXPECT_DOUBLE_EQ(Result(measurement, Width), 6 * kMicro);
    EXPECT_DOUBLE_EQ(Result(measurement, DutyCycle), 40);
}

TEST_F(MeasurementTest, FollowsTheActiveCaptureAndHasNoResultsWithoutSamples)
{
    ChannelMeasurement measurement = WithAllKinds(0, 39);
    EXPECT_EQ(Result(measurement, RisingEdges), 3);
    mCore.AddCapture({.mSampleCount = 40, .mSignals = {{0, {2, 3, 10, 17}}}});
    EXPECT_EQ(Result(measurement, RisingEdges), 2);
    EXPECT_DOUBLE_EQ(Result(measurement, NarrowestPositivePulse), 1 * kMicro);
    EXPECT_DOUBLE_EQ(Result(measurement, WidestPositivePulse), 7 * kMicro);

    for (const Channel& channel : {Channel(), Channel(1, 7), Channel(99, 0), Channel(1, 0, ChannelDataType::Analog)}) {
        measurement.SetSamples(0, 0, 39, channel, false);
        for (const auto& [id, value] : measurement.ComputeMeasurements())
            EXPECT_EQ(value.GetText(true), "###");
    }
}

// Ranges begin and end anywhere in the stretches, and later ones meet the stretches that earlier ones left behind.
TEST(RangeMeterTest, AgreesWithCountingEdgeByEdge)
{
    constexpr std::uint64_t kSamples = 30'000;
    constexpr std::uint64_t kBeginning = 1'234;
    for (const std::uint32_t multiplier : {1u, 3u}) {
        const auto channel = MakeBitCollection(RandomSignal(7, 1, 70, kSamples), kSamples, kBeginning, multiplier);
        const Signal signal = ReadSignal(*channel);
        RangeMeter meter(channel->FindNearest(0), 5);

        std::mt19937_64 random(multiplier);
        for (int round = 0; round < 200; ++round) {
            const std::uint64_t first = meter.Clamp(static_cast<std::int64_t>(random() % (kSamples * multiplier)));
            const std::uint64_t last = meter.Clamp(static_cast<std::int64_t>(first + random() % (4u << round % 14)));

            EdgeSummary expected;
            for (const std::uint64_t edge : signal.mEdges) {
                if (edge < first || edge > last)
                    continue;
                if (expected.mEdgeCount++ == 0) {
                    expected.mFirstEdge = edge;
                    expected.mLevelAfterFirstEdge = signal.LevelAt(edge);
                } else {
                    expected.mLastPulseWidth = edge - expected.mLastEdge;
                    expected.mPulses[signal.LevelAt(edge - 1)].Add(expected.mLastPulseWidth);
                }
                expected.mLastEdge = edge;
            }
            std::optional<EdgeSummary> summary;
            for (std::uint64_t calls = 0; !summary && calls <= expected.mEdgeCount; ++calls)
                summary = meter.Summarize(first, last);
            ASSERT_TRUE(summary == expected) << first << " to " << last << " x" << multiplier;
        }
    }
}

TEST(RangeMeterTest, CountsABurstOfSeveralBatches)
{
    RangeMeter meter(MakeBitCollection(PeriodicSignal(10, 3, 2049), 1'000'000'000)->FindNearest(0));
    const EdgeSummary edges = meter.Summarize(0, 1'000'000'000).value();
    EXPECT_EQ(edges.mEdgeCount, 2049u);
    EXPECT_EQ(edges.mPulses[0], (PulseWidths{1024, 3 * 1024, 3, 3}));
    EXPECT_EQ(edges.mPulses[1], edges.mPulses[0]);
}

} // namespace
