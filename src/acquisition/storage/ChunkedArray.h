#pragma once

#include "acquisition/storage/ChunkedArrayView.h"
#include "acquisition/storage/MemoryGuard.h"
#include "foundation/VorskDebug.h"
#include "platform/SystemMemory.h"

#include <algorithm>
#include <cinttypes>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <numeric>
#include <type_traits>

// An array that grows by chunks which never move, and that can give up its front.
//
// One thread writes, and may read its own elements by index. Any other thread reads through a view of what
// UpdateSafeEnd has published. The writer never changes a table slot that a view can reach: to grow or to free it moves
// to a new table, and a chunk goes when the last table that lists it does. A view that is kept for long therefore holds
// back the chunks of its own table and no others.
template <typename T>
class ChunkedArray {
public:
    using View = ChunkedArrayView<T>;

    // --- The writer's side.

    // Changes nothing if it throws std::bad_alloc.
    void PushBack(const T& value)
    {
        const std::uint64_t end = mLive.mEnd;
        if (end % kChunkSize == 0) [[unlikely]]
            AddChunk();
        mLive.mEnd = end + 1;
        mLastChunk[end % kChunkSize] = value;
    }

    const T& operator[](std::uint64_t index) const { return mLive[index]; }
    // The number of elements ever appended.
    std::uint64_t GetEnd() const { return mLive.mEnd; }
    // Everything appended so far, published or not. A copy may be handed to another thread.
    const View& GetView() const { return mLive; }

    // Publishes everything appended so far.
    void UpdateSafeEnd() { Publish(mLive.mEnd); }

    // Gives up the elements before the index, which must be that of an element still held.
    void InvalidateDataBeforeIndex(std::uint64_t index)
    {
        VORSK_CHECK(index >= mLive.mBeginning && index < mLive.mEnd,
                    "invalid index %" PRIu64 " [ %" PRIu64 ", %" PRIu64 " )", index, mLive.mBeginning, mLive.mEnd);
        // Freeing copies the table, so a long array waits until a fair share of its chunks can go at once.
        const std::uint64_t firstChunk = index >> kChunkShift;
        if (firstChunk - mLive.mFirstChunk > mChunkCount / 32)
            MoveToNewTable(firstChunk);
        mLive.mBeginning = index;
        Publish(std::max(mPublished.mEnd, index));
    }

    // --- Any thread.

    View GetSafeView() const
    {
        const std::lock_guard lock(mLock);
        return mPublished;
    }
    std::uint64_t GetSafeBeginning() const { return GetSafeView().GetBeginning(); }
    std::uint64_t GetSafeEnd() const { return GetSafeView().GetEnd(); }

private:
    [[gnu::noinline]] void AddChunk()
    {
        if (mChunkCount == mTableCapacity)
            MoveToNewTable(mLive.mFirstChunk);
        auto& slot = mLive.mChunks.get()[mChunkCount];
        slot = TakeChunk();
        mLastChunk = slot.get();
        ++mChunkCount;
    }

    // A small array's chunks take no more memory than it has written. Those of a large one are cut from blocks that
    // the system may back with huge pages, since such an array is read at random places and would otherwise spend
    // most reads on walks of the page tables. A block goes when the last chunk cut from it does.
    typename View::Chunk TakeChunk()
    {
        constexpr std::size_t kChunkBytes = kChunkSize * sizeof(T);
        // As many chunks as fill whole huge pages.
        constexpr std::size_t kChunksPerBlock =
            Platform::kHugePageBytes / std::gcd(kChunkBytes, Platform::kHugePageBytes);
        const bool isLarge = (mLive.mEnd >> kChunkShift) * kChunkBytes >= Platform::kHugePageBytes;
        if (!std::is_trivially_destructible_v<T> || !isLarge)
            return View::AllocateChunk(kChunkSize);

        MemoryGuard::Instance().Require(kChunkBytes);
        if (mBlockChunksLeft == 0) {
            constexpr std::size_t kBlockBytes = kChunksPerBlock * kChunkBytes;
            auto* memory = static_cast<std::byte*>(Platform::MapHugePageable(kBlockBytes));
            if (!memory)
                throw std::bad_alloc();
            mBlock = std::shared_ptr<std::byte[]>(
                memory, [](std::byte* block) { Platform::UnmapHugePageable(block, kBlockBytes); });
            mBlockChunksLeft = kChunksPerBlock;
        }
        const std::size_t taken = kChunksPerBlock - mBlockChunksLeft--;
        // Initialised as AllocateChunk does it, which for most types is not at all.
        T* chunk = reinterpret_cast<T*>(mBlock.get() + taken * kChunkBytes);
        std::uninitialized_default_construct_n(chunk, kChunkSize);
        return typename View::Chunk(mBlock, chunk);
    }

    void MoveToNewTable(std::uint64_t firstChunk)
    {
        const std::uint64_t dropped = firstChunk - mLive.mFirstChunk;
        const std::uint64_t kept = mChunkCount - dropped;
        const std::uint64_t capacity = kept + kept / 4 + 2;
        typename View::ChunkTable table = std::make_unique<typename View::Chunk[]>(capacity);
        std::copy_n(mLive.mChunks.get() + dropped, kept, table.get());
        mLive.mChunks = std::move(table);
        mLive.mFirstChunk = firstChunk;
        mChunkCount = kept;
        mTableCapacity = capacity;
    }

    void Publish(std::uint64_t safeEnd)
    {
        const std::lock_guard lock(mLock);
        mPublished = mLive;
        mPublished.mEnd = safeEnd;
    }

    View mLive;
    T* mLastChunk = nullptr;
    std::uint64_t mChunkCount = 0;
    std::uint64_t mTableCapacity = 0;
    std::shared_ptr<std::byte[]> mBlock; // The huge-page block that chunks are cut from, once the array is large.
    std::size_t mBlockChunksLeft = 0;

    mutable std::mutex mLock;
    View mPublished;
};
