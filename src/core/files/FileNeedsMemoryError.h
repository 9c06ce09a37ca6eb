#pragma once

#include <cstdint>
#include <new>

// A session file that was not opened because the memory ran short while it was read. Nothing says that the file is
// damaged: the memory that its samples took was refused, by the system or by MemoryGuard.
class FileNeedsMemoryError : public std::bad_alloc {
public:
    FileNeedsMemoryError(std::uint64_t neededBytes, std::uint64_t takeableBytes)
        : mNeededBytes(neededBytes), mTakeableBytes(takeableBytes)
    {
    }

    const char* what() const noexcept override { return "the memory ran short while the file was read"; }

    // What the load needs at the least: the binary formats hold the samples as they lie in memory, and the XML one is
    // read whole before its samples are. 0 when the file's size could not be found.
    std::uint64_t mNeededBytes;
    // What the program could still take once the load had given back what it took.
    std::uint64_t mTakeableBytes;
};
