#pragma once

#include "core/search/FrameSet.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class IndexedRun;

// The matching rows of several runs as one list, ordered by start sample, run, ordinal and frame.
//
// Each ordinal of each run is a lane of its own, which is in order as it grows. The lanes are merged only where the
// list is read, so it makes no difference which run's matches arrive first.
class MatchList {
public:
    struct Entry {
        std::size_t mRun;
        std::uint32_t mOrdinal;
        std::uint64_t mFrame;
    };

    // The runs must outlive the list.
    explicit MatchList(const std::vector<const IndexedRun*>& runs);

    // Rows of the run at that position: ascending, and above those that it has had.
    void Append(std::size_t run, const std::vector<std::uint64_t>& rows);

    std::uint64_t Count() const;

    // Up to `limit` entries from `offset` on. The cost hardly depends on the offset.
    std::vector<Entry> Read(std::uint64_t offset, std::uint64_t limit) const;

private:
    struct Lane {
        // The start sample of a match; the largest number for the position after the last.
        std::uint64_t StartAt(std::uint64_t position) const;
        std::uint64_t CountStartingBefore(std::uint64_t sample) const;

        const IndexedRun* mSource;
        std::size_t mRun;
        std::uint32_t mOrdinal;
        FrameSet mFrames = {};
    };

    // The start sample of the entry at `offset`.
    std::uint64_t StartAt(std::uint64_t offset) const;
    // For each lane, how many of its matches lie before the entry at `offset`.
    std::vector<std::uint64_t> Seek(std::uint64_t offset) const;

    std::vector<Lane> mLanes;
};
