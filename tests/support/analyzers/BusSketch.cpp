#include "support/analyzers/BusSketch.h"

#include "acquisition/storage/ChunkedArray.h"
#include "support/sdk/AnalyzerRuns.h"

#include <vorsk/SimulationChannelDescriptor.h>

#include <cmath>

BusSketch::BusSketch(const std::vector<int>& initialLevels)
{
    for (const int level : initialLevels)
        mSignals.push_back({level, {}});
}

std::uint64_t BusSketch::Now() const
{
    return static_cast<std::uint64_t>(std::ceil(mNow));
}

BusSketch& BusSketch::Set(std::size_t line, bool high)
{
    std::vector<std::uint64_t>& edges = mSignals.at(line).mEdges;
    if ((mSignals[line].mInitialLevel + edges.size()) % 2 == high)
        return *this;
    // A pulse that falls between two samples is not seen.
    if (!edges.empty() && edges.back() == Now())
        edges.pop_back();
    else
        edges.push_back(Now());
    return *this;
}

BusSketch& BusSketch::Wait(double samples)
{
    mNow += samples;
    return *this;
}

BusSketch& BusSketch::Levels(std::size_t line, std::string_view levels, double samplesEach)
{
    for (const char level : levels) {
        if (level != ' ')
            Set(line, level == '1').Wait(samplesEach);
    }
    return *this;
}

AnalyzerResults& BusSketch::DecodeWith(Analyzer& analyzer, std::uint32_t sampleRateHz, std::uint64_t firstSample,
                                       std::uint64_t endSample) const
{
    return RunToEnd(
        analyzer,
        MakeFinishedStore(mSignals, endSample != 0 ? endSample : Now(),
                          {.mSampleRateHz = sampleRateHz, .mFirstSample = firstSample, .mTriggerSample = firstSample}));
}

std::vector<Signal> SimulatedSignals(Analyzer& analyzer, std::size_t channelCount, std::uint32_t sampleRateHz,
                                     std::uint64_t sampleCount)
{
    // In two steps, as a device asks buffer by buffer.
    std::vector<SimulationChannelDescriptor*> descriptors;
    analyzer.Simulate(sampleCount / 2, sampleRateHz, descriptors);
    analyzer.Simulate(sampleCount, sampleRateHz, descriptors);

    std::vector<Signal> lines(channelCount);
    for (const SimulationChannelDescriptor* descriptor : descriptors) {
        Signal& signal = lines.at(descriptor->GetChannel().mChannelIndex);
        signal.mInitialLevel = descriptor->GetInitialBitState();
        for (std::uint64_t index = 0; index < descriptor->GetData().GetSafeEnd(); ++index)
            signal.mEdges.push_back(descriptor->GetData()[index]);
    }
    return lines;
}
