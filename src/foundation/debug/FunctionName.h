#pragma once

#include <string_view>

// "Class::Method" from a compiler's full signature; a lambda gives the function around it. A plain name is kept.
std::string_view ShortFunctionName(std::string_view signature);
