#include "core/annotations/ChannelMeasurement.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<MeasurementId>& ids, MeasurementId id)
{
    return std::ranges::find(ids, id) != ids.end();
}

std::map<MeasurementId, std::string> StandardNames()
{
    using enum MeasurementId;
    return {
        {Width, "Width"},
        {Frequency, "Frequency"},
        {AverageFrequency, "Average Frequency"},
        {AverageDutyCycle, "Average Duty Cycle"},
        {DutyCycle, "Duty Cycle"},
        {RisingEdges, "Rising Edges"},
        {FallingEdges, "Falling Edges"},
        {AverageWidth, "Average Width"},
        {PositivePulses, "Positive Pulses"},
        {NegativePulses, "Negative Pulses"},
        {NarrowestPositivePulse, "Max Narrow Pos Pulse"},
        {WidestPositivePulse, "Max Wide Pos Pulse"},
        {NarrowestNegativePulse, "Max Narrow Neg Pulse"},
        {WidestNegativePulse, "Max Wide Neg Pulse"},
        {Period, "Period"},
        {AveragePeriod, "Average Period"},
        {CompletePeriods, "Complete Periods"},
    };
}

} // namespace

ChannelMeasurement::ChannelMeasurement(ApiInterface* api, std::string name) : mName(std::move(name)), mApiInterface(api)
{
    using enum MeasurementId;
    mMeasurementNames = StandardNames();
    mInstantaneousIds = {Width, Frequency, DutyCycle};
    mDigitalOnlyIds = {
        RisingEdges,         FallingEdges,           PositivePulses,     NegativePulses, NarrowestPositivePulse,
        WidestPositivePulse, NarrowestNegativePulse, WidestNegativePulse};
    mGeneralIds = {AverageWidth,     Width,         Frequency,       DutyCycle, AverageFrequency,
                   AverageDutyCycle, AveragePeriod, CompletePeriods, Period};

    for (const auto& entry : mMeasurementNames) {
        if (entry.first != AverageWidth)
            mEnabledMeasurements[entry.first] = Contains(mInstantaneousIds, entry.first);
    }
}

void ChannelMeasurement::SetSamples(std::int64_t left, std::int64_t middle, std::int64_t right, const Channel& channel,
                                    bool middleSampleValid)
{
    mLeftSample = left;
    mMiddleSample = middle;
    mRightSample = right;
    mChannel = channel;
    mHasChannel = channel != Channel();
    mMiddleSampleValid = middleSampleValid;
}

bool ChannelMeasurement::IsMeasurementEnabled(MeasurementId id) const
{
    const auto entry = mEnabledMeasurements.find(id);
    return entry != mEnabledMeasurements.end() && entry->second;
}

void ChannelMeasurement::ToggleMeasurement(MeasurementId id)
{
    bool& enabled = mEnabledMeasurements[id];
    enabled = !enabled;
}

void ChannelMeasurement::SetEnabledMeasurements(const std::vector<MeasurementId>& ids)
{
    for (auto& [id, enabled] : mEnabledMeasurements)
        enabled = Contains(ids, id);
}

bool ChannelMeasurement::IsMeasurementAvailable(MeasurementId id) const
{
    return mChannel == Channel() || (mChannel.mDataType == ChannelDataType::Digital && Contains(mDigitalOnlyIds, id)) ||
           Contains(mGeneralIds, id);
}

std::string ChannelMeasurement::GetMeasurementName(MeasurementId id) const
{
    const auto entry = mMeasurementNames.find(id);
    // The table of a record from a file may have gaps.
    return entry == mMeasurementNames.end() ? StandardNames()[id] : entry->second;
}

bool ChannelMeasurement::HasOnlyKnownIds() const
{
    const auto isKnown = [](MeasurementId id) {
        return id >= MeasurementId::Width && id <= MeasurementId::CompletePeriods;
    };
    const auto hasKnownKey = [&](const auto& entry) { return isKnown(entry.first); };
    return std::ranges::all_of(mEnabledMeasurements, hasKnownKey) &&
           std::ranges::all_of(mMeasurementNames, hasKnownKey) && std::ranges::all_of(mInstantaneousIds, isKnown) &&
           std::ranges::all_of(mDigitalOnlyIds, isKnown) && std::ranges::all_of(mGeneralIds, isKnown);
}
