// The operations of ChannelMeasurement that read samples.

#include "core/ApiInterface.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/measurement/Calculators.h"
#include "core/measurement/MeasurementKinds.h"
#include "core/measurement/RangeMeter.h"

#include <algorithm>

namespace {

struct Outcome {
    MeasurementResults mResults;
    // What depends on the edges of the range is still missing.
    bool mIsPending = false;
};

// The edges are only looked at for the kinds that need them.
Outcome Measure(const ChannelMeasurement& record, RangeMeter& meter, double sampleRate)
{
    const std::uint64_t left = meter.Clamp(std::min(record.GetLeftSample(), record.GetRightSample()));
    const std::uint64_t right = meter.Clamp(std::max(record.GetLeftSample(), record.GetRightSample()));
    const bool isCycle = record.IsMiddleSampleValid();
    const std::uint64_t middle = isCycle ? std::clamp(meter.Clamp(record.GetMiddleSample()), left, right) : right;
    MeasurementResults results = CalculateBasicMeasurements(middle - left, right - left, sampleRate);

    const bool wantsDutyCycle = record.IsMeasurementEnabled(MeasurementId::DutyCycle);
    const bool wantsStatistics = std::ranges::any_of(kMeasurementKinds, [&](const MeasurementKind& kind) {
        return kind.mIsStatistic && record.IsMeasurementEnabled(kind.mId);
    });
    const bool wantsEdges = wantsStatistics || (wantsDutyCycle && !isCycle);
    const std::optional<EdgeSummary> edges = wantsEdges ? meter.Summarize(left, right) : EdgeSummary();
    if (!edges)
        return {std::move(results), true};

    if (wantsDutyCycle) {
        const int level = meter.GetLevel(left);
        const std::uint64_t highInCycle = level == 1 ? middle - left : right - middle;
        const std::uint64_t high = isCycle ? highInCycle : CountHighSamples(left, right, level, *edges);
        results.merge(CalculateDutyCycle(high, right - left));
    }
    results.merge(CalculateRangeStatistics(*edges, sampleRate));
    return {std::move(results)};
}

} // namespace

MeasurementValues ChannelMeasurement::ComputeMeasurements() const
{
    Outcome outcome;
    if (RangeMeter* meter = mApiInterface ? mApiInterface->GetRangeMeter(mChannel) : nullptr)
        outcome = Measure(*this, *meter, mApiInterface->GetSampleRate());

    MeasurementValues values;
    for (const MeasurementKind& kind : kMeasurementKinds) {
        if (!IsMeasurementEnabled(kind.mId))
            continue;
        MeasurementValue value(kind.mUnit, GetMeasurementName(kind.mId));
        if (const auto result = outcome.mResults.find(kind.mId); result != outcome.mResults.end())
            value.SetResult(result->second);
        else if (outcome.mIsPending)
            value.SetPending();
        values.emplace(kind.mId, std::move(value));
    }
    return values;
}

bool IsAnyPending(const MeasurementValues& values)
{
    return std::ranges::any_of(values, [](const auto& entry) { return entry.second.IsPending(); });
}
