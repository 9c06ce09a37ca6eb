#pragma once

#include "SerialOptions.h"

#include <vorsk/TrafficSimulator.h>

// Sends one line of text over and over.
class SerialSimulator final : public TrafficSimulator {
public:
    SerialSimulator(const SerialOptions& options, std::uint32_t sampleRateHz);

private:
    void SendNext() override;
    void SendWord(std::uint64_t word);
    void SendBit(bool bit, double bitTimes = 1);

    const SerialOptions mOptions;
};
