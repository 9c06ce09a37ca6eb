#pragma once

// For values that came from a file.

#include <cmath>

// Replaces a value outside [first, last], or one that is no number.
template <class T>
void KeepInRange(T& value, T first, T last, T replacement)
{
    if (!(value >= first && value <= last))
        value = replacement;
}

// The same for values that run from 0 to `last`, as those of most enumerations do.
template <class T>
void KeepUpTo(T& value, T last, T replacement)
{
    KeepInRange(value, T{}, last, replacement);
}

inline void KeepFinite(double& value, double replacement)
{
    if (!std::isfinite(value))
        value = replacement;
}
