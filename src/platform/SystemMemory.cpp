#include "platform/SystemMemory.h"

#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <malloc.h>
#include <sys/mman.h>

namespace Platform {

std::uint64_t GetAvailableMemory()
{
    std::optional<std::uint64_t> memoryKiB;
    std::uint64_t swapKiB = 0;

    std::ifstream figures("/proc/meminfo");
    std::string name;
    for (std::uint64_t value = 0; figures >> name >> value;) {
        if (name == "MemAvailable:")
            memoryKiB = value;
        else if (name == "SwapFree:")
            swapKiB = value;
        figures.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    return memoryKiB ? (*memoryKiB + swapKiB) * 1024 : std::numeric_limits<std::uint64_t>::max();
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
