#pragma once

#include "foundation/serialization/Stored.h"

#include <compare>
#include <concepts>
#include <cstdint>

namespace Brelix {

// A signed number with 8 fractional bits, for zoom factors and view positions. Intermediates are 128 bits wide and
// every division truncates toward zero. Nothing wraps or traps: a result out of range, or a division by zero, gives
// the nearest representable value.
class FixedPoint {
public:
    // The stored value of 1.0.
    static constexpr std::int64_t kOne = 256;

    constexpr FixedPoint() = default;
    template <std::integral Integer>
    constexpr explicit FixedPoint(Integer whole) : mValue(Saturate(Wide{whole} * kOne))
    {
    }
    // Truncates toward zero; NaN gives 0.
    constexpr explicit FixedPoint(double value)
    {
        const double scaled = value * kOne;
        if (scaled >= 0x1p63)
            mValue = INT64_MAX;
        else if (scaled > -0x1p63)
            mValue = static_cast<std::int64_t>(scaled);
        else if (scaled < 0)
            mValue = INT64_MIN;
    }
    static constexpr FixedPoint FromRaw(std::int64_t value)
    {
        FixedPoint result;
        result.mValue = value;
        return result;
    }

    constexpr std::int64_t WholePart() const { return mValue / kOne; }
    constexpr double ToDouble() const { return static_cast<double>(mValue) / kOne; }

    constexpr auto operator<=>(const FixedPoint& other) const = default;

    constexpr FixedPoint operator-() const { return FromWide(-Wide{mValue}); }
    constexpr FixedPoint operator+(FixedPoint other) const { return FromWide(Wide{mValue} + other.mValue); }
    constexpr FixedPoint operator-(FixedPoint other) const { return FromWide(Wide{mValue} - other.mValue); }
    constexpr FixedPoint operator*(FixedPoint other) const { return FromWide(Wide{mValue} * other.mValue / kOne); }
    constexpr FixedPoint operator/(FixedPoint other) const { return Quotient(Wide{mValue} * kOne, other.mValue); }
    template <std::integral Integer>
    constexpr FixedPoint operator*(Integer factor) const
    {
        return FromWide(Wide{mValue} * factor);
    }
    template <std::integral Integer>
    constexpr FixedPoint operator/(Integer divisor) const
    {
        return Quotient(mValue, divisor);
    }
    constexpr FixedPoint& operator+=(FixedPoint other) { return *this = *this + other; }
    constexpr FixedPoint& operator-=(FixedPoint other) { return *this = *this - other; }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mValue);
    }

    // The real value times 256.
    std::int64_t mValue = 0;

private:
    __extension__ using Wide = __int128;

    static constexpr std::int64_t Saturate(Wide value)
    {
        return value > INT64_MAX ? INT64_MAX : value < INT64_MIN ? INT64_MIN : static_cast<std::int64_t>(value);
    }
    static constexpr FixedPoint FromWide(Wide value) { return FromRaw(Saturate(value)); }
    static constexpr FixedPoint Quotient(Wide dividend, Wide divisor)
    {
        if (divisor == 0)
            return FromRaw(dividend > 0 ? INT64_MAX : dividend < 0 ? INT64_MIN : 0);
        return FromWide(dividend / divisor);
    }
};

} // namespace Brelix
