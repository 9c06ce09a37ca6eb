#pragma once

#include "acquisition/storage/BitCollection.h"
#include "core/export/ExportSource.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Steps through the span of an export: to its start, and then to every sample before its end at which a channel
// changes. Bit k of a word stands for the source's k-th channel.
class TransitionWalk {
public:
    explicit TransitionWalk(const ExportSource& source)
        : mChanges(source.mChannels.size(), source.mSpan.mStart), mNextSample(source.mSpan.mStart),
          mEnd(source.mSpan.mEnd)
    {
        for (const ExportChannel& channel : source.mChannels)
            mChannels.push_back(channel.mSamples->Find(source.mSpan.mStart));
    }

    // Call it before the first step too. False when there is no further one.
    bool Next()
    {
        if (mNextSample >= mEnd)
            return false;

        const std::uint64_t sample = mNextSample;
        std::uint64_t next = mEnd;
        mChanged = 0;
        for (std::size_t k = 0; k < mChanges.size(); ++k) {
            if (mChanges[k] == sample) {
                BitCollection::transition_iterator& channel = mChannels[k];
                const std::uint64_t bit = std::uint64_t{1} << k;
                mChanged |= bit;
                mLevels = channel.mBit ? mLevels | bit : mLevels & ~bit;
                mChanges[k] = (++channel).GetSampleNumber();
            }
            next = std::min(next, mChanges[k]);
        }
        mSample = sample;
        mNextSample = next;
        return true;
    }

    std::uint64_t GetSample() const { return mSample; }
    std::uint64_t GetLevels() const { return mLevels; }
    // At the first step, every channel.
    std::uint64_t GetChangedChannels() const { return mChanged; }
    // One past the last sample that is exported with these levels. The last step takes in the span's end.
    std::uint64_t GetRunEnd() const { return mNextSample < mEnd ? mNextSample : mEnd + 1; }

private:
    std::vector<BitCollection::transition_iterator> mChannels;
    // Where each channel changes next, side by side for the search of the nearest.
    std::vector<std::uint64_t> mChanges;
    std::uint64_t mSample = 0;
    std::uint64_t mNextSample;
    std::uint64_t mEnd;
    std::uint64_t mLevels = 0;
    std::uint64_t mChanged = 0;
};
