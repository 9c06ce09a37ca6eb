#pragma once

// The sample rates of the two models, fastest first, with the clock settings that give them.

#include <array>
#include <cstdint>

// The device samples at 48 MHz / (clock divider + 1); of those samples the host keeps one in `mLowSpeedDivider`.
struct VorskSampleRate {
    std::uint32_t mRateHz;
    std::uint8_t mClockDivider;
    std::uint32_t mLowSpeedDivider;
};

inline constexpr std::array<VorskSampleRate, 13> kVorskSampleRates{{
    {24'000'000, 1, 1},
    {16'000'000, 2, 1},
    {12'000'000, 3, 1},
    {8'000'000, 5, 1},
    {4'000'000, 11, 1},
    {2'000'000, 23, 1},
    {1'000'000, 47, 1},
    {500'000, 95, 1},
    {250'000, 191, 1},
    {200'000, 239, 1},
    {100'000, 239, 2},
    {50'000, 239, 4},
    {25'000, 239, 8},
}};

// The FPGA samples at base clock / (divider + 1).
struct Vorsk16SampleRate {
    std::uint32_t mRateHz;
    std::uint32_t mBaseClockHz;
    std::uint8_t mDivider;
};

inline constexpr std::array<Vorsk16SampleRate, 15> kVorsk16SampleRates{{
    {100'000'000, 100'000'000, 0},
    {80'000'000, 160'000'000, 1},
    {50'000'000, 100'000'000, 1},
    {40'000'000, 160'000'000, 3},
    {32'000'000, 160'000'000, 4},
    {25'000'000, 100'000'000, 3},
    {16'000'000, 160'000'000, 9},
    {12'500'000, 100'000'000, 7},
    {10'000'000, 100'000'000, 9},
    {8'000'000, 160'000'000, 19},
    {5'000'000, 100'000'000, 19},
    {4'000'000, 100'000'000, 24},
    {2'000'000, 100'000'000, 49},
    {1'000'000, 100'000'000, 99},
    {500'000, 100'000'000, 199},
}};
