#include <vorsk/TrafficSimulator.h>

#include <algorithm>
#include <cmath>

TrafficSimulator::TrafficSimulator(std::uint32_t sampleRateHz) : mSampleRateHz(sampleRateHz) {}

TrafficSimulator::~TrafficSimulator() = default;

void TrafficSimulator::RunPast(std::uint64_t sample)
{
    while (mSample <= sample) {
        const std::uint64_t before = mSample;
        SendNext();
        // A sender with nothing to say must not hang the device that asks.
        if (mSample == before)
            mSample = sample + 1;
    }
}

std::vector<SimulationChannelDescriptor*> TrafficSimulator::Descriptors() const
{
    std::vector<SimulationChannelDescriptor*> descriptors;
    for (const auto& line : mLines)
        descriptors.push_back(line.get());
    return descriptors;
}

void TrafficSimulator::AddLine(const Channel& channel, bool initiallyHigh)
{
    if (channel != Channel())
        mLines.push_back(std::make_unique<SimulationChannelDescriptor>(channel, mSampleRateHz, initiallyHigh));
}

void TrafficSimulator::Drive(const Channel& channel, bool high)
{
    for (const auto& line : mLines) {
        if (line->GetChannel() == channel)
            line->SetLevel(mSample, high);
    }
}

void TrafficSimulator::Wait(double seconds)
{
    const double samples = std::max(1.0, mSampleFraction + seconds * mSampleRateHz);
    mSample += static_cast<std::uint64_t>(samples);
    mSampleFraction = samples - std::floor(samples);
}
