#pragma once

#include "acquisition/storage/BitCollection.h"
#include "core/export/ExportSource.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Steps through the span of an export: to its start, and then to every sample before its end at which a channel
// changes. Bit k of a word stands for the source's k-th channel.
class TransitionWalk {
public:
    explicit TransitionWalk(const ExportSource& source);

    // Walks another span of the same channels, as they were when the walk was made. Copies of one walk may walk side
    // by side.
    void StartOver(const ExportSpan& span);

    // Call it before the first step too. False when there is no further one.
    bool Next()
    {
        if (++mStep >= mStepCount && !ReadWindow())
            return false;
        mLevels ^= GetChangedChannels();
        return true;
    }

    std::uint64_t GetSample() const { return mSteps[mStep].mSample; }
    std::uint64_t GetLevels() const { return mLevels; }
    // At the first step, every channel.
    std::uint64_t GetChangedChannels() const { return mSteps[mStep].mChanged; }
    // One past the last sample that is exported with these levels. The last step takes in the span's end.
    std::uint64_t GetRunEnd() const { return mSteps[mStep + 1].mSample; }

private:
    struct Step {
        std::uint64_t mSample = 0;
        std::uint64_t mChanged = 0;
    };

    bool ReadWindow();
    std::uint64_t MarkChanges(std::size_t position, std::uint64_t windowEnd);
    void CollectSteps();

    // Each stands at the next change of its channel that has not been read.
    std::vector<BitCollection::transition_iterator> mChannels;
    // The first of those changes.
    std::uint64_t mWindowStart;
    std::uint64_t mEnd;
    // For each sample of the window the channels that change there, and a bit that says whether any does.
    std::vector<std::uint64_t> mChangesAt;
    std::vector<std::uint64_t> mHasChanges;

    // The steps of the window, and behind them one that says where the last one ends.
    std::vector<Step> mSteps;
    std::size_t mStepCount = 0;
    std::size_t mStep = 0;
    std::uint64_t mLevels = 0;
};
