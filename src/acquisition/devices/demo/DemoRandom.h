#pragma once

#include <cstdint>
#include <ctime>
#include <random>

// The random numbers of the demonstration devices. Their range sets the spacing of the edges, so it must not depend
// on the C library.
class DemoRandom {
public:
    static constexpr std::uint32_t kMax = 32'767;

    explicit DemoRandom(std::uint32_t seed = static_cast<std::uint32_t>(std::time(nullptr))) : mEngine(seed) {}

    // From 0 to kMax.
    std::uint32_t Draw() { return static_cast<std::uint32_t>(mEngine() & kMax); }

private:
    std::mt19937 mEngine;
};
