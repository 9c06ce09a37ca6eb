#pragma once

#include <cstdint>

namespace Platform {

// The bytes that programs can still take, swap included, before the system starts to end them. The largest value when
// the system does not tell.
std::uint64_t GetAvailableMemory();

// Hands back to the system what this process has freed but its allocator still keeps.
void ReleaseFreedMemory();

} // namespace Platform
