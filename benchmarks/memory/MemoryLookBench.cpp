// A look at the memory that the process may still take, against copying the bytes that the memory guard lets a capture
// take between two looks. The guard looks once for every MemoryGuard::kBytesPerLook taken.

#include "platform/SystemMemory.h"
#include "support/Goals.h"

#include <algorithm>
#include <cstring>

#include <sys/resource.h>
#include <vector>

namespace {

constexpr std::size_t kBytesPerLook = std::size_t{32} << 20;
constexpr int kLooks = 1000;

} // namespace

VORSK_BENCHMARK(MemoryLook)
{
    std::vector<char> from(kBytesPerLook, 1);
    std::vector<char> to(kBytesPerLook, 0);
    const double copySeconds = BestSeconds([&] { std::memcpy(to.data(), from.data(), from.size()); });

    const auto lookSeconds = [] {
        std::uint64_t least = ~std::uint64_t{0};
        const double seconds = BestSeconds([&] {
            for (int i = 0; i < kLooks; ++i)
                least = std::min(least, Platform::GetAvailableMemory());
        });
        benchmark::DoNotOptimize(least);
        return seconds / kLooks;
    };
    const double unlimited = lookSeconds();

    // With an address space limit, the addresses in use are read as well.
    rlimit original{};
    getrlimit(RLIMIT_AS, &original);
    rlimit lowered = original;
    lowered.rlim_cur = std::min<rlim_t>(original.rlim_max, rlim_t{1} << 46);
    setrlimit(RLIMIT_AS, &lowered);
    const double limitedSeconds = lookSeconds();
    setrlimit(RLIMIT_AS, &original);

    ReportFigure("one look at the memory limits", unlimited * 1e6, "us");
    ReportFigure("one look with an address space limit", limitedSeconds * 1e6, "us");
    // Copying is the least that can be done with those bytes; a capture encodes them, which takes far longer.
    ReportAtLeast("copying the bytes between two looks against one look",
                  copySeconds / std::max(unlimited, limitedSeconds), 50, "x");
}
