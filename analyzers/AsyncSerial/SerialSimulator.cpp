#include "SerialSimulator.h"

#include <string_view>

namespace {

constexpr std::string_view kMessage = "Hello from Vorsk!\r\n";
constexpr double kPauseInBits = 40;

} // namespace

SerialSimulator::SerialSimulator(const SerialOptions& options, std::uint32_t sampleRateHz)
    : TrafficSimulator(sampleRateHz), mOptions(options)
{
    AddLine(mOptions.mChannel, mOptions.LevelOf(true));
}

void SerialSimulator::SendNext()
{
    SendBit(true, kPauseInBits);
    for (const unsigned char character : kMessage)
        SendWord(character % (1u << mOptions.mDataBits));
}

void SerialSimulator::SendWord(std::uint64_t word)
{
    SendBit(false);
    for (unsigned position = 0; position < mOptions.mDataBits; ++position)
        SendBit((word & AnalyzerHelpers::BitWeight(position, mOptions.mDataBits, mOptions.mBitOrder)) != 0);
    if (mOptions.mParity != Parity::None)
        SendBit(mOptions.ParityBitOf(word));
    SendBit(true, mOptions.mStopBits);
}

void SerialSimulator::SendBit(bool bit, double bitTimes)
{
    Drive(mOptions.mChannel, mOptions.LevelOf(bit));
    Wait(bitTimes / mOptions.mBitRate);
}
