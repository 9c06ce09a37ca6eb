#pragma once

#include <cstdint>

// The least common multiple. A zero input, or a result beyond 32 bits, is fatal: check rates from outside first.
std::uint32_t Lcm(std::uint32_t a, std::uint32_t b);

// As Lcm, but a zero input gives the other one. The factors are result / a and result / b, or 1 with a zero input.
std::uint32_t LcmWithFactors(std::uint32_t a, std::uint32_t b, std::uint32_t* factorOfA = nullptr,
                             std::uint32_t* factorOfB = nullptr);

std::int32_t AbsoluteValue(std::int32_t value);
double AbsoluteValue(double value);

double Distance(double x1, double y1, double x2, double y2);

// Halves go away from zero; never returns -0.0.
double RoundToNearest(double value);

// Truncates toward zero. Negative values and NaN give 0; values beyond the range give the largest count.
std::uint64_t TruncateToCount(double value);
