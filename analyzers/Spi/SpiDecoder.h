#pragma once

#include "SpiResults.h"

#include <vorsk/ChannelCursor.h>
#include <vorsk/DecodeRun.h>

class SpiDecoder {
public:
    explicit SpiDecoder(DecodeRun& run);

    [[noreturn]] void Run();

private:
    ChannelCursor* OpenIfConnected(const Channel& channel);
    bool IsSelected() const;
    void SkipTailOfFirstWord();
    void FollowNextEdge();
    void ReadBit(std::uint64_t sample);
    void EndTransfer(std::uint64_t sample);

    DecodeRun& mRun;
    SpiResults& mResults;
    const SpiOptions& mOptions;
    ChannelCursor& mClock;
    ChannelCursor* const mMosi;
    ChannelCursor* const mMiso;
    ChannelCursor* const mEnable;
    Frame mWord;
    unsigned mBitsRead = 0;
};
