#pragma once

#include "acquisition/devices/DeviceCallbacks.h"

#include <cstdint>
#include <vector>

// The traffic that a capture's analyzers simulate for one demonstration device.
class Simulation {
public:
    Simulation(std::uint64_t deviceNumber, std::vector<SimulationGenerator> generators);

    // Has every analyzer simulate up to `newestSample`. Gives the lines of this device that have a rate from 1 Hz to
    // `rateHz`; where two name the same channel, the later one is meant to show. A generator that throws is dropped,
    // but std::bad_alloc passes on, since the demonstration would go on without its traffic.
    std::vector<const SimulationChannelDescriptor*> Extend(std::uint64_t newestSample, std::uint32_t rateHz);

private:
    std::uint64_t mDeviceNumber;
    std::vector<SimulationGenerator> mGenerators;
};
