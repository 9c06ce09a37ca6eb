#pragma once

#include <chrono>

namespace Platform {

// Looks up the time zone's present offset, which a signal handler cannot do.
void RememberTimeZone();

// The wall clock, by the offset remembered last. Signal-safe.
std::chrono::local_seconds GetLocalTime();

} // namespace Platform
