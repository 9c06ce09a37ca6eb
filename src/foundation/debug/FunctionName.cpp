#include "foundation/debug/FunctionName.h"

std::string_view ShortFunctionName(std::string_view signature)
{
    std::size_t start = 0;
    int templateDepth = 0;
    for (std::size_t i = 0; i < signature.size(); ++i) {
        const char character = signature[i];
        if (templateDepth == 0 && signature.substr(i).starts_with("operator")) {
            // An operator's own symbol may be any of the characters that are looked at below.
            const std::size_t symbol = i + std::string_view("operator").size();
            return signature.substr(start, signature.find('(', symbol + 1) - start);
        }
        if (character == '<')
            ++templateDepth;
        else if (character == '>')
            --templateDepth;
        else if (templateDepth == 0 && character == ' ')
            start = i + 1;
        else if (templateDepth == 0 && character == '(')
            return signature.substr(start, i - start);
    }
    return signature;
}
