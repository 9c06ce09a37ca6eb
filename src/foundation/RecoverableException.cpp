#include "foundation/RecoverableException.h"

#include "foundation/NumberText.h"

#include <cstdarg>

RecoverableException::RecoverableException(const char* file, std::uint32_t line, const char* function,
                                           const char* format, ...)
{
    std::va_list arguments;
    va_start(arguments, format);
    mMessage = FormatTextV(format, arguments);
    va_end(arguments);
    VorskDebug::Print(file, line, function, "RecoverableException: %s", mMessage.c_str());
}

const char* RecoverableException::what() const noexcept
{
    return mMessage.c_str();
}
