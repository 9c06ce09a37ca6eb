#pragma once

#include "support/storage/StoreFixture.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>

#include <cstdint>
#include <string_view>
#include <vector>

// Draws the lines of a bus by hand, moment by moment. Line i becomes channel i.
class BusSketch {
public:
    explicit BusSketch(const std::vector<int>& initialLevels);

    // Changes a line now; the edge shows in the first sample at or after this moment.
    BusSketch& Set(std::size_t line, bool high);
    BusSketch& Wait(double samples);

    // One level for each "0" and "1" of the text; blanks are for the reader.
    BusSketch& Levels(std::size_t line, std::string_view levels, double samplesEach);

    std::uint64_t Now() const;
    const std::vector<Signal>& Signals() const { return mSignals; }

    // Runs the analyzer over the samples [firstSample, endSample), by default all that were drawn.
    AnalyzerResults& DecodeWith(Analyzer& analyzer, std::uint32_t sampleRateHz = 1'000'000,
                                std::uint64_t firstSample = 0, std::uint64_t endSample = 0) const;

private:
    std::vector<Signal> mSignals;
    double mNow = 0;
};

// The analyzer's own simulated traffic, as the signals of channels 0 to `channelCount` - 1.
std::vector<Signal> SimulatedSignals(Analyzer& analyzer, std::size_t channelCount, std::uint32_t sampleRateHz,
                                     std::uint64_t sampleCount);
