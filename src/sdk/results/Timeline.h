#pragma once

#include "acquisition/storage/ChunkedArray.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

// Entries in time order, which one thread appends while others read and search them.
// `SampleOf` gives the sample that an entry is ordered by.
template <class Entry, std::uint64_t (*SampleOf)(const Entry&)>
class Timeline {
public:
    // The entries of one moment. Reading them takes no lock.
    class Snapshot {
    public:
        std::uint64_t Count() const { return mCount; }
        const Entry& operator[](std::uint64_t index) const { return mEntries[index]; }

        // The index of the first entry at or after `sample`; Count when there is none.
        //
        // A plain binary search of millions of entries misses the cache at nearly every step. The milestones are few
        // enough to stay in it, and the one block that is left is fetched all at once.
        std::uint64_t FirstFrom(std::uint64_t sample) const
        {
            const std::uint64_t block =
                PartitionPoint(0, mCount / kBlockSize, [&](std::uint64_t at) { return mMilestones[at] < sample; });
            const std::uint64_t begin = block * kBlockSize;
            const std::uint64_t count = std::min(kBlockSize, mCount - begin);
            for (std::uint64_t offset = 0; offset < count; ++offset)
                __builtin_prefetch(&mEntries[begin] + offset);
            return PartitionPoint(begin, count, [&](std::uint64_t at) { return SampleOf(mEntries[at]) < sample; });
        }

    private:
        friend class Timeline;

        template <class Predicate>
        static std::uint64_t PartitionPoint(std::uint64_t begin, std::uint64_t count, Predicate isBefore)
        {
            while (count > 0) {
                const std::uint64_t half = count / 2;
                const bool goesRight = isBefore(begin + half);
                begin += goesRight ? half + 1 : 0;
                count = goesRight ? count - half - 1 : half;
            }
            return begin;
        }

        std::uint64_t mCount = 0;
        ChunkedArrayView<Entry> mEntries;
        ChunkedArrayView<std::uint64_t> mMilestones;
    };

    // --- The writer's side.

    // Null while there is none.
    const Entry* Last() const { return mEntries.GetEnd() == 0 ? nullptr : &mEntries[mEntries.GetEnd() - 1]; }

    void Append(const Entry& entry)
    {
        PushReachable(mEntries, entry);
        if (mEntries.GetEnd() % kBlockSize == 0)
            PushReachable(mMilestones, SampleOf(entry));
        mCount.store(mEntries.GetEnd(), std::memory_order_release);
    }

    // --- Any thread.

    std::uint64_t Count() const { return mCount.load(std::memory_order_acquire); }

    // A default entry when the index is out of range.
    Entry At(std::uint64_t index) const { return index < Count() ? mEntries.GetSafeView()[index] : Entry{}; }

    Snapshot TakeSnapshot() const
    {
        // The count comes first, so that the views reach everything it counts.
        Snapshot snapshot;
        snapshot.mCount = Count();
        snapshot.mEntries = mEntries.GetSafeView();
        snapshot.mMilestones = mMilestones.GetSafeView();
        return snapshot;
    }

private:
    static constexpr std::uint64_t kBlockSize = 32;
    static_assert(kChunkSize % kBlockSize == 0, "a block must lie within one chunk");

    // Readers go by mCount, so an array is published only when it gains a chunk, which spares the writer a lock for
    // every entry.
    template <class Element>
    static void PushReachable(ChunkedArray<Element>& array, const Element& element)
    {
        array.PushBack(element);
        if (array.GetEnd() % kChunkSize == 1)
            array.UpdateSafeEnd();
    }

    ChunkedArray<Entry> mEntries;
    ChunkedArray<std::uint64_t> mMilestones; // The sample of the last entry of each full block.
    std::atomic<std::uint64_t> mCount = 0;
};
