#pragma once

#include "SerialResults.h"

#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>

// Reads as a hardware receiver does: it times each word from the edge of its start bit and looks at the middle of
// every bit, so a sender's error in the rate adds up over one word only.
class SerialDecoder {
public:
    explicit SerialDecoder(DecodeRun& run);

    [[noreturn]] void Run();

private:
    void ReadWord();
    void CheckParity(Frame& frame);
    void CheckStopBits(Frame& frame);

    // Moves to the middle of the word's next bit and returns its value.
    bool ReadBit();
    std::uint64_t MiddleOfNextBit() const;
    void Mark(std::uint64_t sample, MarkerType type);

    SerialResults& mResults;
    const SerialOptions& mOptions;
    ChannelCursor& mLine;
    const double mSamplesPerBit;
    std::uint64_t mWordStart = 0;
    unsigned mBitsRead = 0;
};
