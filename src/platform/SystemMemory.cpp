#include "platform/SystemMemory.h"

#include "platform/MemoryLimits.h"

#include <malloc.h>
#include <sys/mman.h>
#include <sys/resource.h>

namespace Platform {

namespace {
std::uint64_t ReadResourceLimit(int resource)
{
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kNoMemoryLimit;
    return limit.rlim_cur;
}
} // namespace

std::uint64_t GetAvailableMemory()
{
    static const MemoryLimits sSystem("/");
    // Read at every look: a limit may be set on the running process from outside.
    return sSystem.GetAvailableBytes({ReadResourceLimit(RLIMIT_AS), ReadResourceLimit(RLIMIT_DATA)});
}

void* MapHugePageable(std::size_t bytes)
{
    // Asks for a page more than needed, and gives back what lies before the first boundary and after the end.
    const std::size_t mapped = bytes + kHugePageBytes;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return nullptr;
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    const std::uintptr_t aligned = (address + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    if (aligned != address)
        munmap(memory, aligned - address);
    if (const std::size_t after = address + mapped - (aligned + bytes); after != 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), after);
    // Only advice: without huge pages the memory works the same.
    madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void UnmapHugePageable(void* memory, std::size_t bytes)
{
    munmap(memory, bytes);
}

void ReleaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace Platform
