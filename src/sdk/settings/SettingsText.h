#pragma once

#include <map>
#include <string>
#include <string_view>

// Saved settings are "key=value;" for each row. Any byte that is not printable ASCII, or that would be taken for
// punctuation, is written as "%" and two hexadecimal digits, so the text passes through XML and any code page.
using SavedValues = std::map<std::string, std::string>;

std::string WriteSettingsText(const SavedValues& values);

// Passes over whatever is not a well-formed pair.
SavedValues ReadSettingsText(std::string_view text);
