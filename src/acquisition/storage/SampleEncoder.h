#pragma once

#include "foundation/PackingType.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class RunWriter;

// Finds the edges in a device's raw buffers and hands them to the writers of its channels. It looks at 64 samples of a
// channel at a time, so steady stretches cost next to nothing.
class SampleEncoder {
public:
    struct Output {
        std::uint32_t mChannelIndex;
        RunWriter* mWriter;
    };

    // The outputs are the device's digital channels in list order, and still empty.
    static std::unique_ptr<SampleEncoder> Create(PackingType packingType, std::vector<Output> outputs);
    virtual ~SampleEncoder() = default;

    // Takes the next piece of the stream, of any length, and returns how many samples the channels hold now.
    virtual std::uint64_t Encode(std::span<const std::uint8_t> bytes) = 0;

    // How many samples that many bytes of the stream carry, whether or not they can be encoded yet.
    virtual std::uint64_t CountSamples(std::uint64_t byteCount) const = 0;
};
