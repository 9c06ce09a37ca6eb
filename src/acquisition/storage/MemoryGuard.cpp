#include "acquisition/storage/MemoryGuard.h"

#include "platform/SystemMemory.h"

#include <new>
#include <utility>

MemoryGuard& MemoryGuard::Instance()
{
    static MemoryGuard sInstance(Platform::GetAvailableMemory);
    return sInstance;
}

MemoryGuard::MemoryGuard(std::function<std::uint64_t()> getAvailableBytes)
    : mGetAvailableBytes(std::move(getAvailableBytes))
{
}

void MemoryGuard::Require(std::uint64_t bytes)
{
    if ((mBytesSinceLook += bytes) < kBytesPerLook)
        return;

    // The reserve covers what is taken between two looks. A single taking of more must find room for all of it above
    // the reserve: a list that doubles its room, for one, copies all that it holds at once.
    const std::uint64_t needed = kReserveBytes + (bytes > kBytesPerLook ? bytes : 0);
    if (mGetAvailableBytes() < needed) {
        // The memory of a capture that was closed may still count as ours.
        Platform::ReleaseFreedMemory();
        if (mGetAvailableBytes() < needed)
            throw std::bad_alloc();
    }
    mBytesSinceLook = 0;
}

std::uint64_t MemoryGuard::GetTakeableBytes()
{
    Platform::ReleaseFreedMemory();
    const std::uint64_t available = mGetAvailableBytes();
    return available > kReserveBytes ? available - kReserveBytes : 0;
}
