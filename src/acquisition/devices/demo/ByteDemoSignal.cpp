#include "acquisition/devices/demo/ByteDemoSignal.h"

#include "acquisition/devices/demo/DemoRandom.h"
#include "acquisition/devices/demo/SimulatedLine.h"
#include "acquisition/devices/demo/Simulation.h"

#include <vorsk/SimulationChannelDescriptor.h>

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace {

// Gives one channel a level throughout, eight samples at a time.
void SetLevel(std::span<std::uint8_t> samples, unsigned channel, bool high)
{
    const std::uint64_t mask = std::uint64_t{0x0101010101010101} << channel;
    const std::uint64_t level = high ? mask : 0;
    std::uint8_t* sample = samples.data();
    std::uint8_t* const end = sample + samples.size();
    for (std::uint64_t eight = 0; end - sample >= 8; sample += 8) {
        std::memcpy(&eight, sample, 8);
        eight = (eight & ~mask) | level;
        std::memcpy(sample, &eight, 8);
    }
    for (; sample != end; ++sample)
        *sample = static_cast<std::uint8_t>((*sample & ~mask) | level);
}

} // namespace

SampleBuffer ByteDemoSignal::MakeEdgePattern(std::uint32_t size)
{
    constexpr std::uint32_t kStep = DemoRandom::kMax / 5000;
    DemoRandom random;
    SampleBuffer pattern(size);
    for (unsigned channel = 0; channel < kChannelCount; ++channel) {
        bool high = true;
        for (std::uint32_t edge = random.Draw() / kStep; edge < size; high = !high) {
            const std::uint32_t gap = random.Draw() / kStep + 1;
            SetLevel(std::span(pattern).subspan(edge, std::min(gap, size - edge)), channel, high);
            edge += gap;
        }
    }
    return pattern;
}

ByteDemoSignal::ByteDemoSignal(SampleBuffer pattern, std::uint32_t rateHz, std::uint32_t lowSpeedDivider)
    : mPattern(std::move(pattern)), mRateHz(rateHz), mLowSpeedDivider(lowSpeedDivider)
{
}

SampleBuffer ByteDemoSignal::NextBuffer(Simulation& simulation)
{
    SampleBuffer buffer = mPattern;
    // The analyzers count the samples that are kept.
    const std::uint64_t newestSample = (mRawSamples + buffer.size()) / mLowSpeedDivider;
    for (const SimulationChannelDescriptor* descriptor : simulation.Extend(newestSample, mRateHz)) {
        if (descriptor->GetChannel().mChannelIndex < kChannelCount)
            ModifyFakeData(buffer, *descriptor);
    }
    mRawSamples += buffer.size();
    return buffer;
}

void ByteDemoSignal::ModifyFakeData(SampleBuffer& buffer, const SimulationChannelDescriptor& descriptor) const
{
    const unsigned channel = descriptor.GetChannel().mChannelIndex;
    const std::uint64_t scale = std::uint64_t{mLowSpeedDivider} * (mRateHz / descriptor.GetSampleRate());
    const std::uint64_t end = mRawSamples + buffer.size();
    SimulatedLine line(descriptor, scale, mRawSamples);
    for (std::uint64_t sample = mRawSamples; sample < end;) {
        while (line.GetNextEdge() <= sample)
            line.PassEdge();
        const std::uint64_t runEnd = std::min(line.GetNextEdge(), end);
        SetLevel(std::span(buffer).subspan(sample - mRawSamples, runEnd - sample), channel, line.IsHigh());
        sample = runEnd;
    }
}

std::chrono::milliseconds ByteDemoSignal::GetTimeProduced() const
{
    return std::chrono::milliseconds(mRawSamples * 1000 / mRateHz);
}
