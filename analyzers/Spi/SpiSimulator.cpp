#include "SpiSimulator.h"

#include <algorithm>

namespace {

constexpr double kFastestClockHz = 1e6;
constexpr double kLeastSamplesPerClock = 10;
constexpr double kPauseInClocks = 64;
constexpr int kWordsPerTransfer = 4;

} // namespace

SpiSimulator::SpiSimulator(const SpiOptions& options, std::uint32_t sampleRateHz)
    : TrafficSimulator(sampleRateHz), mOptions(options),
      mClockPeriod(std::max(1 / kFastestClockHz, kLeastSamplesPerClock / sampleRateHz))
{
    AddLine(mOptions.mClock, mOptions.mClockIdlesHigh);
    AddLine(mOptions.mMosi, false);
    AddLine(mOptions.mMiso, false);
    AddLine(mOptions.mEnable, !mOptions.mEnableIsActiveHigh);
}

void SpiSimulator::SendNext()
{
    Wait(kPauseInClocks * mClockPeriod);
    Drive(mOptions.mEnable, mOptions.mEnableIsActiveHigh);
    for (int word = 0; word < kWordsPerTransfer; ++word, ++mCount) {
        Wait(mClockPeriod);
        SendWord(mCount, ~mCount);
    }
    Wait(mClockPeriod);
    Drive(mOptions.mEnable, !mOptions.mEnableIsActiveHigh);
}

// In every mode the data is put out half a period before the edge that reads it.
void SpiSimulator::SendWord(std::uint64_t mosi, std::uint64_t miso)
{
    for (unsigned position = 0; position < mOptions.mWordBits; ++position) {
        const std::uint64_t weight = AnalyzerHelpers::BitWeight(position, mOptions.mWordBits, mOptions.mBitOrder);
        Drive(mOptions.mClock, !mOptions.ReadsOnRisingEdge());
        Drive(mOptions.mMosi, (mosi & weight) != 0);
        Drive(mOptions.mMiso, (miso & weight) != 0);
        Wait(mClockPeriod / 2);
        Drive(mOptions.mClock, mOptions.ReadsOnRisingEdge());
        Wait(mClockPeriod / 2);
    }
    Drive(mOptions.mClock, mOptions.mClockIdlesHigh);
}
