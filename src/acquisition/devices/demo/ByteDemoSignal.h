#pragma once

#include "acquisition/devices/demo/DemoSignal.h"

#include <cstdint>

// The 8-channel model's demonstration data: one pattern over and over, under the analyzers' simulated lines.
class ByteDemoSignal : public DemoSignal {
public:
    static constexpr unsigned kChannelCount = 8;

    // Every channel starts low and toggles after random gaps of 1 to 5,462 samples.
    static SampleBuffer MakeEdgePattern(std::uint32_t size);

    // Buffers have the pattern's size. They are raw: of every `lowSpeedDivider` samples, the model keeps the first.
    ByteDemoSignal(SampleBuffer pattern, std::uint32_t rateHz, std::uint32_t lowSpeedDivider);

    SampleBuffer NextBuffer(Simulation& simulation) override;
    std::chrono::milliseconds GetTimeProduced() const override;

private:
    void ModifyFakeData(SampleBuffer& buffer, const SimulationChannelDescriptor& descriptor) const;

    const SampleBuffer mPattern;
    const std::uint32_t mRateHz;
    const std::uint32_t mLowSpeedDivider;
    std::uint64_t mRawSamples = 0;
};
