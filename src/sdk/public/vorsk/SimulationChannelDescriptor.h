#pragma once

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>

template <class T>
class ChunkedArray;

// One simulated line: a level at sample 0 and the samples at which it changes.
class SimulationChannelDescriptor {
public:
    SimulationChannelDescriptor(const Channel& channel, std::uint32_t sampleRateHz, bool initiallyHigh);
    ~SimulationChannelDescriptor();

    // Gives the line a level from `sample` on. Edges are kept in strictly ascending order and after sample 0: one
    // that would break that is put on the next free sample.
    void SetLevel(std::uint64_t sample, bool high);

    Channel GetChannel() const { return mChannel; }
    std::uint32_t GetSampleRate() const { return mSampleRateHz; }

    // The level before the first transition; true is high.
    bool GetInitialBitState() const { return mInitiallyHigh; }

    // The transitions, for the application to read on the thread that simulates. The descriptor never reads them
    // back, so their reader may free the ones it has played.
    ChunkedArray<std::uint64_t>& GetData() const { return *mTransitions; }

private:
    Channel mChannel;
    std::uint32_t mSampleRateHz;
    bool mInitiallyHigh;
    bool mIsHigh;
    std::uint64_t mLastTransition = 0;
    std::unique_ptr<ChunkedArray<std::uint64_t>> mTransitions;
};
