#pragma once

#include <cstdint>
#include <string>

// Every text here is UTF-8 and the same in every locale.

// The value with precision + 1 significant digits, a blank, an SI prefix from p to T and the unit: "1.5 kHz".
// Below one the prefixes change a decade early, so 250 microseconds read "0.25 ms". Trimming drops trailing zeros.
// A value beyond the prefixes takes the nearest one; one that is not finite gives "###".
std::string GetFormattedNumber(double value, const std::string& unit, bool trim, int precision);

// The number of a sample rate, with "kS/s" or "MS/s" written to unit. A rate below 1000 comes back whole, as
// "500 S/s", and leaves unit alone.
std::string GetFormattedSampleRateAndUnit(std::uint32_t rate, std::string& unit, bool trim);

// The trimmed number, a blank and the unit: "12.5 MS/s".
std::string GetFormattedSampleRate(std::uint32_t rate);

// Drops the zeros at the end of a text that has a decimal point. The point stays.
std::string TrimTrailingZeros(std::string text);
