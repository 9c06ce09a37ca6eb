#include "foundation/NumberFormatting.h"

#include "foundation/NumberText.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array kPrefixes{"p", "n", "μ", "m", "", "k", "M", "G", "T"};
constexpr int kLargestDecade = 12;

// Stepping, unlike a logarithm, puts some exact powers of ten one decade low, and that shows in the digits.
int FindDecade(double magnitude)
{
    int decade = 0;
    for (; magnitude >= 10; magnitude /= 10)
        ++decade;
    for (; magnitude > 0 && magnitude < 1; magnitude *= 10)
        --decade;
    return decade;
}

// Exact for every decade that has a prefix.
double DivideByPowerOfTen(double value, int decade)
{
    double power = 1;
    for (int step = 0; step < std::abs(decade); ++step)
        power *= 10;
    return decade >= 0 ? value / power : value / (1 / power);
}

// The decade of the prefix: 0.1 up to 1000 of the plain unit, 1 up to 1000 of a larger one, 0.1 up to 100 of a smaller.
int PrefixDecade(int decade)
{
    const int ideal = decade >= 0 ? decade / 3 * 3 : -((1 - decade) / 3 * 3);
    return std::clamp(ideal, -kLargestDecade, kLargestDecade);
}

double ValueInPrefix(double magnitude, int decade, int prefixDecade)
{
    if (std::abs(decade) > kLargestDecade)
        return DivideByPowerOfTen(magnitude, prefixDecade);
    // Going by way of the mantissa decides how a last digit of exactly one half is rounded.
    constexpr std::array kScales{0.1, 1.0, 10.0, 100.0};
    return DivideByPowerOfTen(magnitude, decade) * kScales.at(decade - prefixDecade + 1);
}

std::string TrimNumber(std::string number)
{
    number = TrimTrailingZeros(std::move(number));
    if (number.ends_with('.'))
        number.pop_back();
    return number;
}

} // namespace

std::string GetFormattedNumber(double value, const std::string& unit, bool trim, int precision)
{
    if (!std::isfinite(value))
        return "###";

    const double magnitude = std::abs(value);
    const int decade = FindDecade(magnitude);
    const int prefixDecade = PrefixDecade(decade);
    const int decimals = std::clamp(precision - (decade - prefixDecade), 0, precision + 1);
    std::string number = FormatText("%.*f", decimals, ValueInPrefix(magnitude, decade, prefixDecade));

    const bool printsAsZero = number.find_first_not_of("0.") == std::string::npos;
    if (value < 0 && !printsAsZero)
        number.insert(0, "-");
    return (trim ? TrimNumber(number) : number) + " " + kPrefixes.at((prefixDecade + kLargestDecade) / 3) + unit;
}

std::string GetFormattedSampleRateAndUnit(std::uint32_t rate, std::string& unit, bool trim)
{
    if (rate < 1000)
        return FormatText("%u S/s", rate);
    if (rate < 1'000'000) {
        unit = "kS/s";
        return FormatText("%g", rate / 1e3);
    }
    unit = "MS/s";
    const std::string number = FormatText("%.*f", rate % 1'000'000 == 0 ? 0 : 3, rate / 1e6);
    return trim ? TrimNumber(number) : number;
}

std::string GetFormattedSampleRate(std::uint32_t rate)
{
    std::string unit;
    const std::string number = GetFormattedSampleRateAndUnit(rate, unit, true);
    return number + " " + unit;
}

std::string TrimTrailingZeros(std::string text)
{
    if (text.find('.') != std::string::npos)
        text.erase(text.find_last_not_of('0') + 1);
    return text;
}
