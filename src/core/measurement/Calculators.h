#pragma once

#include "core/annotations/MeasurementId.h"
#include "core/measurement/EdgeSummary.h"

#include <cstdint>
#include <map>

// In seconds, hertz, percent or as a count. A kind that the samples give no answer for is left out.
using MeasurementResults = std::map<MeasurementId, double>;

// Width, period and frequency, from the first two in samples.
MeasurementResults CalculateBasicMeasurements(std::uint64_t width, std::uint64_t period, double sampleRate);

// The duty cycle of a period that is high for so many of its samples.
MeasurementResults CalculateDutyCycle(std::uint64_t highSamples, std::uint64_t period);

// How many samples of [first, last) are high, given the level at `first` and the edges in the range.
std::uint64_t CountHighSamples(std::uint64_t first, std::uint64_t last, int firstLevel, const EdgeSummary& edges);

// The counts, the extreme widths and the averages. Only complete pulses and periods count; periods begin at the first
// edge, whichever way it goes.
MeasurementResults CalculateRangeStatistics(const EdgeSummary& edges, double sampleRate);
