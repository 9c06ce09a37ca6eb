#pragma once

#include <cstdint>
#include <utility>

// The first and the last pixel column, both inclusive, of a stretch over which a channel keeps its level.
using GraphRun = std::pair<std::int32_t, std::int32_t>;
