#pragma once

#include <cstdint>

// The symbols that an analyzer can put on a waveform.
enum class MarkerType : std::uint32_t {
    Dot = 0,
    ErrorDot = 1,
    Square = 2,
    ErrorSquare = 3,
    UpArrow = 4,
    DownArrow = 5,
    X = 6,
    ErrorX = 7,
    Start = 8,
    Stop = 9,
    One = 10,
    Zero = 11,
};
