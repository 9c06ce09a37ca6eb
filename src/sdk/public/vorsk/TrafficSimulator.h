#pragma once

#include <vorsk/Channel.h>
#include <vorsk/SimulationChannelDescriptor.h>

#include <cstdint>
#include <memory>
#include <vector>

// Writes the traffic that a demonstration device shows for an analyzer, as a sender would: drive a line, wait, drive
// the next. A plug-in adds its lines in its constructor and fills in SendNext.
class TrafficSimulator {
public:
    virtual ~TrafficSimulator();

    // Sends until the traffic has passed `sample`.
    void RunPast(std::uint64_t sample);

    std::vector<SimulationChannelDescriptor*> Descriptors() const;

protected:
    explicit TrafficSimulator(std::uint32_t sampleRateHz);

    // Sends one more piece of traffic, such as a message and the pause before it.
    virtual void SendNext() = 0;

    // A line on an unset channel is not simulated; driving it does nothing.
    void AddLine(const Channel& channel, bool initiallyHigh);
    void Drive(const Channel& channel, bool high);

    // Lets time pass, and at least one sample. Fractions of a sample are carried over, so bit times do not drift.
    void Wait(double seconds);

private:
    std::uint32_t mSampleRateHz;
    std::uint64_t mSample = 0;
    double mSampleFraction = 0;
    std::vector<std::unique_ptr<SimulationChannelDescriptor>> mLines;
};
