#include "I2cSimulator.h"

namespace {

constexpr double kClockPeriod = 1 / 100e3;
constexpr double kPauseInClocks = 20;
constexpr std::uint8_t kChipAddress = 0x50;

} // namespace

I2cSimulator::I2cSimulator(const I2cOptions& options, std::uint32_t sampleRateHz)
    : TrafficSimulator(sampleRateHz), mOptions(options)
{
    AddLine(mOptions.mSda, true);
    AddLine(mOptions.mScl, true);
}

void I2cSimulator::SendNext()
{
    Wait(kPauseInClocks * kClockPeriod);
    SendStart();
    SendByte(kChipAddress << 1, true);
    SendByte(mLocation, true);

    SendPulse(true);
    SendStart();
    SendByte(kChipAddress << 1 | 1, true);
    SendByte(~mLocation, false);

    SendPulse(false);
    Drive(mOptions.mSda, true);
    ++mLocation;
}

void I2cSimulator::SendStart()
{
    Drive(mOptions.mSda, false);
    Wait(kClockPeriod / 2);
}

void I2cSimulator::SendByte(std::uint8_t byte, bool isAcknowledged)
{
    for (unsigned weight = 0x80; weight != 0; weight >>= 1)
        SendPulse((byte & weight) != 0);
    SendPulse(!isAcknowledged);
}

void I2cSimulator::SendPulse(bool sda)
{
    Drive(mOptions.mScl, false);
    Wait(kClockPeriod / 4);
    Drive(mOptions.mSda, sda);
    Wait(kClockPeriod / 4);
    Drive(mOptions.mScl, true);
    Wait(kClockPeriod / 2);
}
