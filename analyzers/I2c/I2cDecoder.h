#pragma once

#include "I2cResults.h"

#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>

// Follows the order of the edges and never their timing, so any bus speed and any stretching of the clock will do.
class I2cDecoder {
public:
    explicit I2cDecoder(DecodeRun& run);

    [[noreturn]] void Run();

private:
    enum class Phase { Idle, Address, Data };

    void ReadCondition(std::uint64_t sample, std::uint64_t previousEdge);
    void ReadBit(std::uint64_t riseSample, std::uint64_t fallSample, bool bit);
    void EndByte(bool isAcknowledged);

    I2cResults& mResults;
    const I2cOptions& mOptions;
    ChannelCursor& mSda;
    ChannelCursor& mScl;
    Phase mPhase = Phase::Idle;
    std::uint64_t mAddressByte = 0;
    Frame mByte;
    unsigned mBitsRead = 0;
};
