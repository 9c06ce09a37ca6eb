#pragma once

#include "acquisition/storage/InvalidStoreError.h"
#include "acquisition/storage/MemoryGuard.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

// The chunk size is part of the session file format.
inline constexpr unsigned kChunkShift = 15;
inline constexpr std::uint64_t kChunkSize = std::uint64_t{1} << kChunkShift;

// What a session file keeps ahead of an array's chunks, in stored order.
struct ChunkedArrayCounters {
    std::uint64_t mEnd = 0;
    std::uint64_t mSafeBeginning = 0;
    std::uint64_t mSafeEnd = 0;
    std::uint32_t mLargestChunkIndex = 0;
    std::uint32_t mEntriesInChunk = 0;
};

template <typename T>
class ChunkedArray;

// The elements [beginning, end) of a ChunkedArray at one moment. A view shares ownership of its chunks, so it stays
// readable, without a lock, whatever the writer appends or frees later. Copying one copies no elements.
template <typename T>
class ChunkedArrayView {
public:
    std::uint64_t GetBeginning() const { return mBeginning; }
    std::uint64_t GetEnd() const { return mEnd; }

    const T& operator[](std::uint64_t index) const { return GetChunk(index >> kChunkShift)[index % kChunkSize]; }

    ChunkedArrayCounters GetCounters() const
    {
        return {mEnd, mBeginning, mEnd, static_cast<std::uint32_t>(mEnd >> kChunkShift),
                static_cast<std::uint32_t>(mEnd % kChunkSize)};
    }

    // Calls write(std::span<const T>) for each block that a session file stores: the whole chunks from the one that
    // holds the beginning, then the partly filled last one, even when that is empty.
    template <typename WriteBlock>
    void Save(WriteBlock write) const
    {
        for (std::uint64_t chunk = mBeginning >> kChunkShift; chunk <= mEnd >> kChunkShift; ++chunk) {
            const std::size_t length = GetBlockLength(chunk);
            write(std::span<const T>(length == 0 ? nullptr : GetChunk(chunk), length));
        }
    }

    // The reverse of Save: read(std::span<T>) fills each block in its final place, or throws. Memory is taken one block
    // at a time, so counters that promise more than the file holds cost nothing.
    // Throws InvalidStoreError if the counters contradict each other.
    template <typename ReadBlock>
    static ChunkedArrayView Load(const ChunkedArrayCounters& counters, ReadBlock read)
    {
        InvalidStoreError::ThrowUnless(counters.mSafeBeginning <= counters.mEnd && counters.mSafeEnd <= counters.mEnd &&
                                           counters.mLargestChunkIndex == counters.mEnd >> kChunkShift &&
                                           counters.mEntriesInChunk == counters.mEnd % kChunkSize,
                                       "the counters of a sample array contradict each other");
        ChunkedArrayView view;
        view.mBeginning = counters.mSafeBeginning;
        view.mEnd = counters.mEnd;
        view.mFirstChunk = view.mBeginning >> kChunkShift;

        auto chunks = std::make_shared<std::vector<Chunk>>();
        for (std::uint64_t chunk = view.mFirstChunk; chunk <= counters.mLargestChunkIndex; ++chunk) {
            const std::size_t length = view.GetBlockLength(chunk);
            chunks->push_back(AllocateChunk(length));
            read(std::span<T>(chunks->back().get(), length));
        }
        view.mChunks = ChunkTable(chunks, chunks->data());
        return view;
    }

private:
    friend class ChunkedArray<T>;
    using Chunk = std::shared_ptr<T[]>;
    using ChunkTable = std::shared_ptr<Chunk[]>;

    // Left uninitialised, so that the part of a chunk that is never written never becomes resident.
    static Chunk AllocateChunk(std::size_t length)
    {
        MemoryGuard::Instance().Require(length * sizeof(T));
        return std::make_unique_for_overwrite<T[]>(length);
    }

    const T* GetChunk(std::uint64_t chunk) const { return mChunks.get()[chunk - mFirstChunk].get(); }
    std::size_t GetBlockLength(std::uint64_t chunk) const { return std::min(kChunkSize, mEnd - chunk * kChunkSize); }

    ChunkTable mChunks;
    std::uint64_t mFirstChunk = 0; // The number of the chunk in the table's first slot.
    std::uint64_t mBeginning = 0;
    std::uint64_t mEnd = 0;
};
