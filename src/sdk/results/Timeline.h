#pragma once

#include "acquisition/storage/ChunkedArray.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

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

        // For each of two samples, the index of the first entry at or after it; Count when there is none.
        //
        // A plain binary search of millions of entries misses the cache at nearly every step. The coarse milestones
        // are few enough to stay in it; below them each level has one block left to search, which is fetched at once.
        std::array<std::uint64_t, 2> FirstFrom(const std::array<std::uint64_t, 2>& samples) const
        {
            std::array<std::uint64_t, 2> found;
            for (std::size_t search = 0; search < found.size(); ++search) {
                found[search] = PartitionPoint(0, mCount / kBlockSize / kBlockSize, [&](std::uint64_t at) {
                    return mCoarseMilestones[at] < samples[search];
                });
            }
            found = SearchBlocks(mMilestones, mCount / kBlockSize, found, samples, std::identity());
            return SearchBlocks(mEntries, mCount, found, samples, SampleOf);
        }

    private:
        friend class Timeline;

        // Both blocks are asked for before either is read, so that the two searches wait for memory together.
        template <class Element, class Key>
        static std::array<std::uint64_t, 2> SearchBlocks(const ChunkedArrayView<Element>& level, std::uint64_t count,
                                                         const std::array<std::uint64_t, 2>& blocks,
                                                         const std::array<std::uint64_t, 2>& samples, Key sampleOf)
        {
            const auto sizeOf = [&](std::uint64_t block) { return std::min(kBlockSize, count - block * kBlockSize); };
            for (const std::uint64_t block : blocks) {
                for (std::uint64_t offset = 0; offset < sizeOf(block); ++offset)
                    __builtin_prefetch(&level[block * kBlockSize] + offset);
            }
            std::array<std::uint64_t, 2> found;
            for (std::size_t search = 0; search < found.size(); ++search) {
                found[search] = PartitionPoint(blocks[search] * kBlockSize, sizeOf(blocks[search]),
                                               [&](std::uint64_t at) { return sampleOf(level[at]) < samples[search]; });
            }
            return found;
        }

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
        ChunkedArrayView<std::uint64_t> mCoarseMilestones;
    };

    // --- The writer's side.

    // Null while there is none.
    const Entry* Last() const { return mEntries.GetEnd() == 0 ? nullptr : &mEntries[mEntries.GetEnd() - 1]; }

    void Append(const Entry& entry)
    {
        PushReachable(mEntries, entry);
        if (mEntries.GetEnd() % kBlockSize == 0)
            PushReachable(mMilestones, SampleOf(entry));
        if (mEntries.GetEnd() % (kBlockSize * kBlockSize) == 0)
            PushReachable(mCoarseMilestones, SampleOf(entry));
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
        snapshot.mCoarseMilestones = mCoarseMilestones.GetSafeView();
        return snapshot;
    }

private:
    static constexpr std::uint64_t kBlockSize = 16;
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
    ChunkedArray<std::uint64_t> mMilestones;       // The sample of the last entry of each full block.
    ChunkedArray<std::uint64_t> mCoarseMilestones; // The same for each full block of milestones.
    std::atomic<std::uint64_t> mCount = 0;
};
