#pragma once

#include <cstdint>

// How a device lays out its raw samples.
enum class PackingType : std::uint32_t {
    // One byte per sample; bit k is channel k.
    BytePerSample = 0,
    // Groups of one little-endian 16-bit word per channel, in list order. A word holds 16 samples, the earliest in
    // bit 15. A buffer may end inside a group.
    WordPerChannel = 1,
};
