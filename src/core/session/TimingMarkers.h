#pragma once

#include <cstdint>
#include <optional>
#include <utility>

class Session;

// The markers that a command means which offers no choice of a pair. A session's own T1 and T2 come only from older
// files; without them, it is the first pair that has the markers in question placed.

std::uint64_t FindMarkerT1(const Session& session);
// T1 and T2, in that order; T2 may be the earlier one.
std::optional<std::pair<std::uint64_t, std::uint64_t>> FindMarkerSpan(const Session& session);
