#pragma once

#include <cstdint>

// One decoded unit of a protocol: a word, an address, a bus condition. It is shown as one bubble.
struct Frame {
    std::uint64_t mFirstSample = 0;
    std::uint64_t mLastSample = 0; // Inclusive.

    // The meaning of the rest is the plug-in's own.
    std::uint64_t mValue = 0;
    std::uint64_t mSecondValue = 0;
    std::uint32_t mKind = 0;
    std::uint32_t mFlags = 0;
};
