#pragma once

#include <QString>

#include <optional>

inline constexpr int kLongestPulseWidthText = 15;

// In the order of the unit boxes.
enum class TimeUnit : int { Seconds = 0, Milliseconds = 1, Microseconds = 2, Nanoseconds = 3 };

struct PulseWidthText {
    QString mNumber;
    TimeUnit mUnit;

    bool operator==(const PulseWidthText&) const = default;
};

// A width as the trigger pop-over shows it: four significant digits, in the unit that the other read-outs would use.
// Only a number too long for the field gets an exponent. Any double may be passed.
PulseWidthText FormatPulseWidth(double seconds);

// Seconds, or nothing if the text is not a number.
std::optional<double> ParsePulseWidth(const PulseWidthText& text);
