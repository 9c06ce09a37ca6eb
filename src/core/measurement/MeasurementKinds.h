#pragma once

#include "core/annotations/MeasurementId.h"

#include <array>

struct MeasurementKind {
    MeasurementId mId;
    const char* mUnit;
    // A statistic over the edges of a range, rather than a property of the range or cycle as a whole.
    bool mIsStatistic;
};

// Every kind that can be measured, by ascending id.
inline constexpr std::array<MeasurementKind, 16> kMeasurementKinds = {{
    {MeasurementId::Width, "s", false},
    {MeasurementId::Frequency, "Hz", false},
    {MeasurementId::AverageFrequency, "Hz", true},
    {MeasurementId::AverageDutyCycle, "%", true},
    {MeasurementId::DutyCycle, "%", false},
    {MeasurementId::RisingEdges, "", true},
    {MeasurementId::FallingEdges, "", true},
    {MeasurementId::PositivePulses, "", true},
    {MeasurementId::NegativePulses, "", true},
    {MeasurementId::NarrowestPositivePulse, "s", true},
    {MeasurementId::WidestPositivePulse, "s", true},
    {MeasurementId::NarrowestNegativePulse, "s", true},
    {MeasurementId::WidestNegativePulse, "s", true},
    {MeasurementId::Period, "s", false},
    {MeasurementId::AveragePeriod, "s", true},
    {MeasurementId::CompletePeriods, "", true},
}};
