#pragma once

#include "foundation/VorskDebug.h"

#include <cstdint>
#include <exception>
#include <string>

// A failure that ordinary use can cause. Constructing one logs its message.
class RecoverableException : public std::exception {
public:
    [[gnu::format(printf, 5, 6)]] RecoverableException(const char* file, std::uint32_t line, const char* function,
                                                       const char* format, ...);

    const char* what() const noexcept override;

private:
    std::string mMessage;
};

#define VORSK_THROW(...) throw ::RecoverableException(VORSK_HERE(__VA_ARGS__))
