#pragma once

#include "SpiOptions.h"

#include <vorsk/TrafficSimulator.h>

// Sends transfers of four words: a count on MOSI and its complement on MISO.
class SpiSimulator final : public TrafficSimulator {
public:
    SpiSimulator(const SpiOptions& options, std::uint32_t sampleRateHz);

private:
    void SendNext() override;
    void SendWord(std::uint64_t mosi, std::uint64_t miso);

    const SpiOptions mOptions;
    const double mClockPeriod;
    std::uint64_t mCount = 0;
};
