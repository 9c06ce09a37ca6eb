#pragma once

#include <stdexcept>

// A session file cannot be written, or what it holds is no session. The message says why.
class SessionFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static void ThrowUnless(bool holds, const char* complaint)
    {
        if (!holds)
            throw SessionFileError(complaint);
    }
};
