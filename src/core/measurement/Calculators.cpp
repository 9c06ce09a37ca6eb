#include "core/measurement/Calculators.h"

namespace {

double Ratio(std::uint64_t dividend, double divisor)
{
    return static_cast<double>(dividend) / divisor;
}

double Percent(std::uint64_t part, std::uint64_t whole)
{
    return Ratio(part, static_cast<double>(whole)) * 100;
}

} // namespace

MeasurementResults CalculateBasicMeasurements(std::uint64_t width, std::uint64_t period, double sampleRate)
{
    const double periodSeconds = Ratio(period, sampleRate);
    return {{MeasurementId::Width, Ratio(width, sampleRate)},
            {MeasurementId::Period, periodSeconds},
            {MeasurementId::Frequency, period == 0 ? 0 : 1 / periodSeconds}};
}

MeasurementResults CalculateDutyCycle(std::uint64_t highSamples, std::uint64_t period)
{
    if (period == 0)
        return {};
    return {{MeasurementId::DutyCycle, Percent(highSamples, period)}};
}

std::uint64_t CountHighSamples(std::uint64_t first, std::uint64_t last, int firstLevel, const EdgeSummary& edges)
{
    if (edges.mEdgeCount == 0)
        return firstLevel == 1 ? last - first : 0;

    const std::uint64_t before = edges.mLevelAfterFirstEdge == 0 ? edges.mFirstEdge - first : 0;
    const std::uint64_t after = edges.GetLevelAfterLastEdge() == 1 ? last - edges.mLastEdge : 0;
    return before + edges.mPulses[1].mTotal + after;
}

MeasurementResults CalculateRangeStatistics(const EdgeSummary& edges, double sampleRate)
{
    using enum MeasurementId;
    if (edges.mEdgeCount == 0)
        return {};

    const auto& [negative, positive] = edges.mPulses;
    const std::uint64_t rising = (edges.mEdgeCount + static_cast<std::uint64_t>(edges.mLevelAfterFirstEdge)) / 2;
    const std::uint64_t periods = std::min(negative.mCount, positive.mCount);
    MeasurementResults results = {{RisingEdges, static_cast<double>(rising)},
                                  {FallingEdges, static_cast<double>(edges.mEdgeCount - rising)},
                                  {PositivePulses, static_cast<double>(positive.mCount)},
                                  {NegativePulses, static_cast<double>(negative.mCount)},
                                  {CompletePeriods, static_cast<double>(periods)}};

    if (positive.mCount > 0) {
        results[NarrowestPositivePulse] = Ratio(positive.mNarrowest, sampleRate);
        results[WidestPositivePulse] = Ratio(positive.mWidest, sampleRate);
    }
    if (negative.mCount > 0) {
        results[NarrowestNegativePulse] = Ratio(negative.mNarrowest, sampleRate);
        results[WidestNegativePulse] = Ratio(negative.mWidest, sampleRate);
    }
    if (periods > 0) {
        // Where one level has a pulse more than the other, that last pulse belongs to no period.
        const std::uint64_t high = positive.mTotal - (positive.mCount - periods) * edges.mLastPulseWidth;
        const std::uint64_t low = negative.mTotal - (negative.mCount - periods) * edges.mLastPulseWidth;
        results[AveragePeriod] = Ratio(high + low, sampleRate) / static_cast<double>(periods);
        results[AverageFrequency] = 1 / results[AveragePeriod];
        results[AverageDutyCycle] = Percent(high, high + low);
    }
    return results;
}
