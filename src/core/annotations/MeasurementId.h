#pragma once

#include <cstdint>

// The kinds of measurement. Session files store these numbers.
enum class MeasurementId : std::int32_t {
    Width = 0,
    Frequency = 1,
    AverageFrequency = 2,
    AverageDutyCycle = 3,
    DutyCycle = 4,
    RisingEdges = 5,
    FallingEdges = 6,
    AverageWidth = 7, // keeps its number and name, but is never offered or computed
    PositivePulses = 8,
    NegativePulses = 9,
    NarrowestPositivePulse = 10,
    WidestPositivePulse = 11,
    NarrowestNegativePulse = 12,
    WidestNegativePulse = 13,
    Period = 14,
    AveragePeriod = 15,
    CompletePeriods = 16,
};
