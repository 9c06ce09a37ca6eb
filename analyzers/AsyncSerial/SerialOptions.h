#pragma once

#include <vorsk/AnalyzerHelpers.h>
#include <vorsk/Channel.h>

#include <bit>
#include <cstdint>

enum class Parity : int { None = 0, Even = 1, Odd = 2 };

// The applied settings, as the copy that a run or a simulation keeps.
struct SerialOptions {
    Channel mChannel;
    std::uint32_t mBitRate;
    unsigned mDataBits;
    Parity mParity;
    double mStopBits;
    BitOrder mBitOrder;
    bool mInverted;

    // The line idles at the level of a 1.
    bool LevelOf(bool bit) const { return bit != mInverted; }

    bool ParityBitOf(std::uint64_t word) const { return (std::popcount(word) % 2 == 1) == (mParity == Parity::Even); }
};
