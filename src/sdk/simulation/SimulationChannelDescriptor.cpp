#include <vorsk/SimulationChannelDescriptor.h>

#include "acquisition/storage/ChunkedArray.h"

#include <algorithm>

SimulationChannelDescriptor::SimulationChannelDescriptor(const Channel& channel, std::uint32_t sampleRateHz,
                                                         bool initiallyHigh)
    : mChannel(channel), mSampleRateHz(sampleRateHz), mInitiallyHigh(initiallyHigh), mIsHigh(initiallyHigh),
      mTransitions(std::make_unique<ChunkedArray<std::uint64_t>>())
{
}

SimulationChannelDescriptor::~SimulationChannelDescriptor() = default;

void SimulationChannelDescriptor::SetLevel(std::uint64_t sample, bool high)
{
    if (high == mIsHigh)
        return;
    mIsHigh = high;
    mLastTransition = std::max(sample, mLastTransition + 1);
    mTransitions->PushBack(mLastTransition);
    mTransitions->UpdateSafeEnd();
}
