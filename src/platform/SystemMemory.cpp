#include "platform/SystemMemory.h"

#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <malloc.h>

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

void ReleaseFreedMemory()
{
    malloc_trim(0);
}

} // namespace Platform
