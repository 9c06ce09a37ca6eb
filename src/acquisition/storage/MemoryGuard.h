#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// Linux grants more memory than it has, and then ends the largest process, which would take every open capture with
// it. So whatever grows with a capture asks here first, and fails alone while there is still room to carry on.
class MemoryGuard {
public:
    // What is left for the rest of this program and for the others.
    static constexpr std::uint64_t kReserveBytes = 256 << 20;
    // The system is asked once for this many bytes taken.
    static constexpr std::uint64_t kBytesPerLook = 32 << 20;

    // The one that watches the real system.
    static MemoryGuard& Instance();

    explicit MemoryGuard(std::function<std::uint64_t()> getAvailableBytes);

    // Call it before taking the bytes. Throws std::bad_alloc while only the reserve is left, or, for more than the
    // bytes per look at once, when they do not fit above it. Any thread.
    void Require(std::uint64_t bytes);

    // What could still be taken before Require refuses, once the allocator has handed back what it keeps. Any thread.
    std::uint64_t GetTakeableBytes();

private:
    const std::function<std::uint64_t()> mGetAvailableBytes;
    std::atomic<std::uint64_t> mBytesSinceLook = 0;
};
