#include "foundation/NumberText.h"

#include "platform/ClassicLocaleScope.h"

#include <cmath>
#include <cstdio>

std::string FormatText(const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    std::string text = FormatTextV(format, arguments);
    va_end(arguments);
    return text;
}

std::string FormatTextV(const char* format, std::va_list arguments)
{
    const ClassicLocaleScope locale;
    char buffer[256];
    std::va_list firstPass;
    va_copy(firstPass, arguments);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, firstPass);
    va_end(firstPass);
    if (length < 0)
        return {};
    if (static_cast<std::size_t>(length) < sizeof buffer)
        return {buffer, static_cast<std::size_t>(length)};

    std::string text(static_cast<std::size_t>(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    return text;
}

std::string DoubleToText(double value)
{
    char buffer[32];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view kSpace = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kSpace);
    return first == std::string_view::npos ? "" : text.substr(first, text.find_last_not_of(kSpace) + 1 - first);
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = WithoutPlusSign(text);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}
