#include "acquisition/devices/demo/Simulation.h"

#include "foundation/VorskDebug.h"

#include <vorsk/SimulationChannelDescriptor.h>

#include <algorithm>
#include <new>
#include <utility>

Simulation::Simulation(std::uint64_t deviceNumber, std::vector<SimulationGenerator> generators)
    : mDeviceNumber(deviceNumber), mGenerators(std::move(generators))
{
}

std::vector<const SimulationChannelDescriptor*> Simulation::Extend(std::uint64_t newestSample, std::uint32_t rateHz)
{
    std::vector<const SimulationChannelDescriptor*> usable;
    for (SimulationGenerator& generator : mGenerators) {
        if (!generator)
            continue;

        std::vector<SimulationChannelDescriptor*> descriptors;
        try {
            const std::size_t count = generator(newestSample, rateHz, descriptors);
            descriptors.resize(std::min(count, descriptors.size()));
        } catch (const std::bad_alloc&) {
            // Its lines would go on without their traffic, as though they had not changed.
            throw;
        } catch (...) {
            VORSK_LOG("An analyzer failed to simulate its traffic and is left out of the demonstration data.");
            generator = nullptr;
            continue;
        }

        for (const SimulationChannelDescriptor* descriptor : descriptors) {
            if (descriptor && descriptor->GetChannel().mDeviceId == mDeviceNumber && descriptor->GetSampleRate() != 0 &&
                descriptor->GetSampleRate() <= rateHz)
                usable.push_back(descriptor);
        }
    }
    return usable;
}
