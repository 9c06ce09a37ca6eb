#pragma once

#include <cstddef>
#include <cstdint>

namespace Platform {

// The bytes that programs can still take, swap included, before the system starts to end them. The largest value when
// the system does not tell.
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
