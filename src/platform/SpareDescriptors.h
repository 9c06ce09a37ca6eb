#pragma once

#include <cstddef>

namespace Platform {

// The descriptors that the program keeps for saving, exporting and showing why something failed: connections and files
// that wait to be sent may not take them.
inline constexpr std::size_t kKeptDescriptors = 32;

// Whether this process could open so many more files now, beside what it has open, as its limit and the system's
// stand. It tries: `like` is one of its own descriptors, which is duplicated that many times and closed again.
bool HasSpareDescriptors(int like, std::size_t count);

} // namespace Platform
