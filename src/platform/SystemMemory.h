#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The bytes that this process can still take before the system refuses them or starts to end programs: the least that
// the machine (swap included), the process's memory control groups and its address space and data limits leave (see
// MemoryLimits). The largest value when nothing tells.
std::uint64_t GetAvailableMemory();

// Hands back to the system what this process has freed but its allocator still keeps.
void ReleaseFreedMemory();

// Uninitialised memory that the system may back with huge pages from each 2 MiB boundary on: a large array that is read
// at random places is then spared a walk of the page tables at most reads. Nothing is resident until it is written.
// Null if the system has no room for the addresses.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
void* MapHugePageable(std::size_t bytes);
// For what MapHugePageable gave, with the same size.
void UnmapHugePageable(void* memory, std::size_t bytes);

} // namespace Platform
