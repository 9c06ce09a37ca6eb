#include "foundation/ComputationUtilities.h"

#include "foundation/VorskDebug.h"

#include <cmath>
#include <cstdlib>
#include <numeric>

std::uint32_t Lcm(std::uint32_t a, std::uint32_t b)
{
    VORSK_CHECK(a != 0 && b != 0, "LCM with at least one zero input.");
    const std::uint64_t result = std::lcm(std::uint64_t{a}, std::uint64_t{b});
    VORSK_CHECK(result <= UINT32_MAX, "LCM math function exceded U32 size.");
    return static_cast<std::uint32_t>(result);
}

std::uint32_t LcmWithFactors(std::uint32_t a, std::uint32_t b, std::uint32_t* factorOfA, std::uint32_t* factorOfB)
{
    const bool both = a != 0 && b != 0;
    const std::uint32_t result = both ? Lcm(a, b) : a + b;
    if (factorOfA)
        *factorOfA = both ? result / a : 1;
    if (factorOfB)
        *factorOfB = both ? result / b : 1;
    return result;
}

std::int32_t AbsoluteValue(std::int32_t value)
{
    return value == INT32_MIN ? INT32_MAX : std::abs(value);
}

double AbsoluteValue(double value)
{
    return std::fabs(value);
}

double Distance(double x1, double y1, double x2, double y2)
{
    return std::hypot(x1 - x2, y1 - y2);
}

double RoundToNearest(double value)
{
    const double rounded = value >= 0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    return rounded == 0 ? 0.0 : rounded;
}

std::uint64_t TruncateToCount(double value)
{
    if (value >= 0x1p64)
        return UINT64_MAX;
    return value > 0 ? static_cast<std::uint64_t>(value) : 0;
}
