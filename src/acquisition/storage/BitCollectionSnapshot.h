#pragma once

#include "acquisition/storage/ChunkedArrayView.h"
#include "acquisition/storage/RunFormat.h"

#include <cstdint>

// A position in one snapshot, in stored units. It means nothing in any other snapshot.
struct FindResults {
    std::uint64_t mSample = 0;
    int mBit = 0;
    // The run that holds the position. It may start before the snapshot's beginning.
    std::uint64_t mRunStartSample = 0;
    std::uint64_t mRunEndSample = 0;
    // False in the accumulator run; the index and run positions then stay on the last stored run.
    bool mInStoredRuns = false;
    bool mInitialized = false;
    CompressionType mCompressionType = CompressionType::None;
    std::uint64_t mIndexMapPosition = 0;
    std::uint64_t mRunIndex = 0;
    // Where the runs of the index entry end, so that most steps need not look at the index.
    std::uint64_t mEntryEndSample = 0;
};

// One channel as it was when the writer last published it, in stored units. It keeps the memory that it refers to
// alive, and is read without locks.
struct BitCollectionSnapshot {
    // The readable samples are [mBeginningSample, mEndingSample).
    std::uint64_t mBeginningSample = 0;
    std::uint64_t mEndingSample = 0;
    // The last run may still grow, so it is in no array. It starts here and has this level.
    std::uint64_t mAccumulatorSampleNumber = 0;
    int mBitState = 0;
    // The array of the last stored run.
    CompressionType mCurrentType = CompressionType::None;
    ChunkedArrayView<std::uint8_t> mRle7Data;
    ChunkedArrayView<std::uint16_t> mRle15Data;
    ChunkedArrayView<std::uint32_t> mRle31Data;
    ChunkedArrayView<std::uint64_t> mRle63Data;
    ChunkedArrayView<SampleNumberIndexMap> mSampleNumberIndexMap;

    // The position of a sample, which must be readable.
    FindResults GetSample(std::uint64_t sample) const;
    // The same, sooner if the sample lies a little way after that index entry. Any number will do as the hint.
    FindResults GetSample(std::uint64_t sample, std::uint64_t entryHint) const;
    // The same from a known position, which shortens the search when the way leads forward.
    void MoveToSample(FindResults& position, std::uint64_t sample) const;
    // To the first sample of the next run. False, and no move, in the last run.
    bool MoveToNextRun(FindResults& position) const;
    // To the last sample of the previous run. False, and no move, if no sample of that run is readable.
    bool MoveToPreviousRun(FindResults& position) const;

    // Calls the function with the view of one of the four run arrays.
    template <typename Function>
    auto VisitRuns(CompressionType type, Function function) const
    {
        if (type == CompressionType::Rle7)
            return function(mRle7Data);
        if (type == CompressionType::Rle15)
            return function(mRle15Data);
        if (type == CompressionType::Rle31)
            return function(mRle31Data);
        return function(mRle63Data);
    }

    Run GetRun(CompressionType type, std::uint64_t index) const
    {
        return VisitRuns(type, [index](const auto& words) { return DecodeRunWord(words[index]); });
    }

private:
    std::uint64_t FindIndexMapEntry(std::uint64_t firstEntry, std::uint64_t sample) const;
    void PrefetchAhead(std::uint64_t fromEntry, const FindResults& position) const;
    void EnterEntry(FindResults& position, std::uint64_t entry) const;
    std::uint64_t EnterRun(FindResults& position) const;
    [[noreturn]] static void FailOnLevelMismatch();
};

inline void BitCollectionSnapshot::EnterEntry(FindResults& position, std::uint64_t entry) const
{
    const SampleNumberIndexMap& record = mSampleNumberIndexMap[entry];
    position.mIndexMapPosition = entry;
    position.mCompressionType = record.mCompressionType;
    position.mRunIndex = record.mRunIndex;
    position.mEntryEndSample = entry + 1 < mSampleNumberIndexMap.GetEnd()
                                   ? mSampleNumberIndexMap[entry + 1].mSampleNumber
                                   : mAccumulatorSampleNumber;
}

// Takes the level of the neighbouring run that the position now names, and returns that run's length.
inline std::uint64_t BitCollectionSnapshot::EnterRun(FindResults& position) const
{
    const Run run = GetRun(position.mCompressionType, position.mRunIndex);
    if (run.mBit == position.mBit) [[unlikely]]
        FailOnLevelMismatch();
    position.mBit = run.mBit;
    return run.mLength;
}

inline bool BitCollectionSnapshot::MoveToNextRun(FindResults& position) const
{
    const std::uint64_t next = position.mRunEndSample;
    if (next != position.mEntryEndSample) {
        ++position.mRunIndex;
    } else if (next < mAccumulatorSampleNumber) {
        EnterEntry(position, position.mIndexMapPosition + 1);
    } else if (position.mInStoredRuns) {
        position.mInStoredRuns = false;
        position.mBit = mBitState;
        position.mSample = position.mRunStartSample = next;
        position.mRunEndSample = position.mEntryEndSample = mEndingSample;
        return true;
    } else {
        return false;
    }
    position.mSample = position.mRunStartSample = next;
    position.mRunEndSample = next + EnterRun(position);
    return true;
}

inline bool BitCollectionSnapshot::MoveToPreviousRun(FindResults& position) const
{
    const std::uint64_t start = position.mRunStartSample;
    if (start <= mBeginningSample)
        return false;
    const SampleNumberIndexMap& entry = mSampleNumberIndexMap[position.mIndexMapPosition];
    if (!position.mInStoredRuns) {
        position.mInStoredRuns = true;
        position.mEntryEndSample = start;
    } else if (start == entry.mSampleNumber) {
        position.mRunIndex = entry.mPreviousRunIndex;
        position.mCompressionType = mSampleNumberIndexMap[--position.mIndexMapPosition].mCompressionType;
        position.mEntryEndSample = start;
    } else {
        --position.mRunIndex;
    }
    position.mSample = start - 1;
    position.mRunEndSample = start;
    position.mRunStartSample = start - EnterRun(position);
    return true;
}

inline void BitCollectionSnapshot::MoveToSample(FindResults& position, std::uint64_t sample) const
{
    if (sample >= position.mSample && sample < position.mRunEndSample)
        position.mSample = sample;
    else
        position = GetSample(sample, position.mIndexMapPosition);
}
