#pragma once

// Numbers to and from text, the same in every locale.

#include <charconv>
#include <concepts>
#include <cstdarg>
#include <optional>
#include <string>
#include <string_view>

// printf into a string of whatever length it takes, always with "." as the decimal point.
[[gnu::format(printf, 1, 2)]] std::string FormatText(const char* format, ...);
[[gnu::format(printf, 1, 0)]] std::string FormatTextV(const char* format, std::va_list arguments);

// The shortest text that ParseDouble reads back as exactly `value`.
std::string DoubleToText(double value);

// Without the blanks, tabs and line ends around it.
std::string_view Trimmed(std::string_view text);

// Drops a "+" that stands before a number; the standard parsers know only "-".
constexpr std::string_view WithoutPlusSign(std::string_view text)
{
    return text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
}

// The parsers take the whole text or nothing: an optional sign and the number, no blanks, and it must fit the type.

// Decimal or scientific notation. Infinities and NaN are refused.
std::optional<double> ParseDouble(std::string_view text);

template <std::integral Integer>
std::optional<Integer> ParseInteger(std::string_view text, int base = 10)
{
    text = WithoutPlusSign(text);
    Integer value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
