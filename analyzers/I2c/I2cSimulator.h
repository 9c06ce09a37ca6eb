#pragma once

#include "I2cOptions.h"

#include <vorsk/TrafficSimulator.h>

// Reads a memory chip at 100 kHz, one location after the other. Each holds the complement of its number.
class I2cSimulator final : public TrafficSimulator {
public:
    I2cSimulator(const I2cOptions& options, std::uint32_t sampleRateHz);

private:
    void SendNext() override;
    void SendStart();
    void SendByte(std::uint8_t byte, bool isAcknowledged);

    // Takes the clock through its low half, with SDA changing in the middle of it, and through its high half.
    void SendPulse(bool sda);

    const I2cOptions mOptions;
    std::uint8_t mLocation = 0;
};
