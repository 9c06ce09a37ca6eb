#pragma once

#include <cstdint>

// The radix in which decoded values are shown.
enum class DisplayBase : std::int32_t { Binary = 0, Decimal = 1, Hexadecimal = 2, Ascii = 3, AsciiHex = 4 };

inline constexpr int kDisplayBaseCount = 5;

constexpr bool IsValid(DisplayBase base)
{
    return base >= DisplayBase::Binary && base <= DisplayBase::AsciiHex;
}
