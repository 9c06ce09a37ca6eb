#pragma once

#include "acquisition/storage/ChunkedArray.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

// An array that only grows, which one thread appends to while others read it without a lock or a copy of anything.
//
// The caller publishes a count with release order after appending; a reader that has loaded it with acquire order may
// read every element below it. That holds because the chunks never move or go while the array lives, and their
// addresses are kept in slots that never move either: group g holds the slots of 2^g chunks.
template <typename T>
class StableArray {
public:
    // --- The writer's side. Changes nothing if it throws std::bad_alloc.
    void PushBack(const T& value)
    {
        const std::uint64_t end = mChunks.GetEnd();
        if (end % kChunkSize != 0) [[likely]] {
            mChunks.PushBack(value);
            return;
        }
        const std::uint64_t chunk = end >> kChunkShift;
        const std::size_t group = GroupOf(chunk);
        if (!mGroups[group])
            mGroups[group] = std::make_unique<const T*[]>(std::size_t{1} << group);
        mChunks.PushBack(value);
        mGroups[group][SlotOf(chunk, group)] = &mChunks[end];
    }

    std::uint64_t GetEnd() const { return mChunks.GetEnd(); }

    // --- Any thread, below a count that the writer published.
    const T& operator[](std::uint64_t index) const
    {
        const std::uint64_t chunk = index >> kChunkShift;
        const std::size_t group = GroupOf(chunk);
        return mGroups[group][SlotOf(chunk, group)][index % kChunkSize];
    }

private:
    static std::size_t GroupOf(std::uint64_t chunk) { return static_cast<std::size_t>(std::bit_width(chunk + 1)) - 1; }
    static std::uint64_t SlotOf(std::uint64_t chunk, std::size_t group)
    {
        return chunk + 1 - (std::uint64_t{1} << group);
    }

    ChunkedArray<T> mChunks; // Owns the chunks, and is never published.
    std::array<std::unique_ptr<const T*[]>, 64> mGroups;
};
