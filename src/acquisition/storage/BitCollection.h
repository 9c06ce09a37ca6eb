#pragma once

#include "acquisition/storage/BitCollectionSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>

class ProgressManager;
class RunWriter;
struct BitCollectionRecord;

// The samples of one digital channel. One thread appends while any number read.
//
// Stored units count the device's own samples. Reported units count in the capture's time base: stored units times the
// sample-rate multiplier.
class BitCollection {
public:
    class transition_iterator;

    // An empty collection for a capture. The progress manager says what may be freed while the trigger is searched.
    explicit BitCollection(ProgressManager* progressManager);
    // A loaded collection, which is only read. Checks every run and index entry; throws InvalidStoreError.
    explicit BitCollection(const BitCollectionRecord& record);
    ~BitCollection();

    // --- Reading, in reported units. Any thread.

    // The readable samples are [beginning, ending). The ending grows during a capture; the beginning grows until the
    // capture is triggered.
    std::uint64_t GetBeginningSample() const;
    std::uint64_t GetEndingSample() const;
    std::uint32_t GetSampleRateMultiplier() const { return mSampleRateMultiplier; }

    // An iterator at the sample. A sample that is not readable is a fatal error.
    transition_iterator Find(std::uint64_t sample) const;
    // An iterator at the readable sample nearest to the given one: for positions that come from outside, and for
    // readers of a capture that is still being trimmed. The collection must not be empty.
    transition_iterator FindNearest(std::uint64_t sample) const;

    // --- Reading, in stored units. Any thread. A position belongs to the snapshot that it was found in.

    BitCollectionSnapshot GetSnapshot() const;
    static FindResults GetSample(std::uint64_t sample, const BitCollectionSnapshot& snapshot);
    // Both give false in the snapshot's last run.
    static bool MoveRightUntilBitChanges(FindResults& position, const BitCollectionSnapshot& snapshot);
    static bool WithoutMovingGetNextRightTransitionIfExists(std::uint64_t& transition, const FindResults& position,
                                                            const BitCollectionSnapshot& snapshot);

    // What a session file keeps, as last published. It shares the collection's memory.
    BitCollectionRecord GetRecord() const;

    // --- Writing, in stored units. The writer's thread only, and never on a loaded collection.

    // Before any data and any reader.
    void SetSampleRateMultiplier(std::uint32_t multiplier);
    // Append through the writer, then commit: that frees what the capture no longer needs and publishes the rest.
    RunWriter& GetWriter();
    void Commit();
    // Appends and commits Rle7 words. Neighbours of one level are joined.
    void AddRleData(const std::uint8_t* runBytes, std::uint32_t byteCount, CompressionType type);
    std::uint64_t GetMemoryUsedBytes() const;

private:
    std::shared_ptr<const BitCollectionSnapshot> ShareSnapshot() const;
    transition_iterator FindIn(std::shared_ptr<const BitCollectionSnapshot> snapshot, std::uint64_t storedSample) const;
    void FreeUnusedMemory();
    void UpdateSnapshot();

    mutable std::mutex mSnapshotMutex;
    std::shared_ptr<const BitCollectionSnapshot> mSnapshot;
    std::uint32_t mSampleRateMultiplier = 1;
    // Where the last Find ended, whoever made it: the next one usually lies a little further on.
    mutable std::atomic<std::uint64_t> mEntryHint = 0;

    std::unique_ptr<RunWriter> mWriter;
    ProgressManager* mProgressManager = nullptr;
    bool mFreeingStopped = false;
};

// Walks the transitions of a channel as they were when Find made it, in reported units. It owns what it reads, takes
// no locks and allocates nothing.
class BitCollection::transition_iterator : private FindResults {
public:
    // Only to be assigned to.
    transition_iterator() = default;

    // The level (0 or 1) at the position.
    using FindResults::mBit;

    std::uint64_t GetSampleNumber() const { return mSample * mMultiplier; }
    bool IsAtBeginning() const { return mAtBeginning; }
    bool IsAtEnd() const { return mAtEnd; }

    // The first sample of the current run; it may lie before the beginning.
    std::uint64_t GetRunStartSample() const { return mRunStartSample * mMultiplier; }
    // Where operator++ would stand: the next transition, or in the last run the ending sample.
    std::uint64_t GetRunEndSample() const { return mRunEndSample * mMultiplier; }
    bool IsInLastRun() const { return !mInStoredRuns; }

    // The samples that this iterator can reach.
    std::uint64_t GetBeginningSample() const { return mSnapshot->mBeginningSample * mMultiplier; }
    std::uint64_t GetEndingSample() const { return mSnapshot->mEndingSample * mMultiplier; }

    // To the first sample of the next run. If there is none: to the ending sample, at the end, with the level
    // unchanged.
    transition_iterator& operator++()
    {
        mAtBeginning = false;
        mAtEnd = !mSnapshot->MoveToNextRun(*this);
        if (mAtEnd)
            mSample = mSnapshot->mEndingSample;
        return *this;
    }

    // To the last sample of the previous run. If there is none: to the beginning sample, at the beginning, with the
    // level unchanged.
    transition_iterator& operator--()
    {
        mAtEnd = false;
        mAtBeginning = !mSnapshot->MoveToPreviousRun(*this);
        if (mAtBeginning)
            mSample = mSnapshot->mBeginningSample;
        return *this;
    }

    // Like a new Find among the samples that this iterator can reach, but without a lock.
    void MoveToSample(std::uint64_t sample)
    {
        mAtBeginning = mAtEnd = false;
        mSnapshot->MoveToSample(*this, mMultiplier == 1 ? sample : sample / mMultiplier);
    }

private:
    friend class BitCollection;

    transition_iterator(std::shared_ptr<const BitCollectionSnapshot> snapshot, std::uint32_t multiplier,
                        const FindResults& position)
        : FindResults(position), mSnapshot(std::move(snapshot)), mMultiplier(multiplier)
    {
    }

    std::shared_ptr<const BitCollectionSnapshot> mSnapshot;
    std::uint32_t mMultiplier = 1;
    bool mAtBeginning = false;
    bool mAtEnd = false;
};
