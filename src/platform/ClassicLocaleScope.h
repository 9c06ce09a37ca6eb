#pragma once

#include <clocale>

// While it lives, the C library's calls on this thread use the "C" locale, whatever the user's is.
class ClassicLocaleScope {
public:
    ClassicLocaleScope();
    ~ClassicLocaleScope();
    ClassicLocaleScope(const ClassicLocaleScope&) = delete;
    ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

private:
    locale_t mPrevious;
};
