#pragma once

#include <stdexcept>

// Loaded samples or progress break an invariant of the store. The message says which.
class InvalidStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    static void ThrowUnless(bool holds, const char* complaint)
    {
        if (!holds) [[unlikely]]
            throw InvalidStoreError(complaint);
    }
};
