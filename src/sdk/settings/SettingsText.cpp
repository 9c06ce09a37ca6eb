#include "sdk/settings/SettingsText.h"

#include "foundation/NumberText.h"

#include <cstdint>
#include <optional>

namespace {

std::string Escaped(std::string_view text)
{
    std::string escaped;
    for (const char character : text) {
        const auto byte = static_cast<unsigned char>(character);
        if (byte <= ' ' || byte > '~' || byte == '%' || byte == '=' || byte == ';')
            escaped += FormatText("%%%02X", byte);
        else
            escaped += character;
    }
    return escaped;
}

std::optional<std::string> Unescaped(std::string_view text)
{
    std::string plain;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '%') {
            plain += text[at];
            continue;
        }
        const std::string_view digits = text.substr(at + 1, 2);
        const auto byte = ParseInteger<std::uint8_t>(digits, 16);
        if (digits.size() != 2 || !byte || *byte == 0)
            return std::nullopt;
        plain += static_cast<char>(*byte);
        at += digits.size();
    }
    return plain;
}

} // namespace

std::string WriteSettingsText(const SavedValues& values)
{
    std::string text;
    for (const auto& [key, value] : values)
        text += Escaped(key) + '=' + Escaped(value) + ';';
    return text;
}

SavedValues ReadSettingsText(std::string_view text)
{
    SavedValues values;
    // A pair without its ";" was cut short, and half a number is a different number.
    for (std::size_t end; (end = text.find(';')) != std::string_view::npos; text.remove_prefix(end + 1)) {
        const std::string_view pair = text.substr(0, end);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const auto key = Unescaped(pair.substr(0, equals));
        const auto value = Unescaped(pair.substr(equals + 1));
        if (key && value)
            values[*key] = *value;
    }
    return values;
}
