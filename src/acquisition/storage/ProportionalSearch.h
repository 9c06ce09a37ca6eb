#pragma once

#include <algorithm>
#include <cstdint>

// The last of the entries [low, high) that starts at or before the sample. `startOf` gives an entry's first sample.
// The entries end before `highSample`, and the sample must lie within them.
//
// A long capture's index does not fit the processor's caches, so the cost is the number of places looked at. Traffic
// is mostly even over long stretches, and a few guesses in proportion find the entry however long the index is; when
// they do not, they have cost little and halving takes over.
template <typename StartOf>
std::uint64_t SearchInProportion(std::uint64_t low, std::uint64_t high, std::uint64_t highSample, std::uint64_t sample,
                                 StartOf startOf)
{
    constexpr int kGuesses = 5;

    std::uint64_t lowSample = startOf(low);
    for (int probes = 0; high - low > 1; ++probes) {
        std::uint64_t probe = low + (high - low) / 2;
        if (probes < kGuesses) {
            const double share = static_cast<double>(sample - lowSample) / static_cast<double>(highSample - lowSample);
            probe = std::clamp(low + static_cast<std::uint64_t>(share * static_cast<double>(high - low)), low + 1,
                               high - 1);
        }
        const std::uint64_t probeSample = startOf(probe);
        if (probeSample <= sample) {
            low = probe;
            lowSample = probeSample;
        } else {
            high = probe;
            highSample = probeSample;
        }
    }
    return low;
}
