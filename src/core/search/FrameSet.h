#pragma once

#include <cstdint>
#include <deque>

// A set of frame indexes that grows at its upper end and can be counted through. It takes at most three bits for each
// frame of the run, however many of them belong to it.
class FrameSet {
public:
    // The frame must lie above all others.
    void Append(std::uint64_t frame);

    std::uint64_t Count() const;
    std::uint64_t CountBelow(std::uint64_t frame) const;

    // The member that has `position` members below it. There must be one.
    std::uint64_t At(std::uint64_t position) const;

private:
    // The members among 64 frames. A block is never empty.
    struct Block {
        std::uint64_t mFirstFrame;
        std::uint64_t mCountBelow;
        std::uint64_t mBits;
    };

    std::deque<Block> mBlocks;
};
