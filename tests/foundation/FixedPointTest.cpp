#include "foundation/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>

using Brelix::FixedPoint;

TEST(FixedPoint, TruncatesTowardZero)
{
    EXPECT_EQ(FixedPoint(0.2).mValue, 51);
    EXPECT_EQ(FixedPoint(-0.2).mValue, -51);
    EXPECT_EQ(FixedPoint(-4.5).WholePart(), -4);
    EXPECT_EQ((FixedPoint(-4) / FixedPoint(1.5)).mValue, -682);
    EXPECT_EQ((FixedPoint::FromRaw(-3) * FixedPoint(0.5)).mValue, -1);
    EXPECT_EQ((FixedPoint::FromRaw(-7) / std::uint64_t{2}).mValue, -3);
    EXPECT_EQ((FixedPoint(1.5) * -3 + FixedPoint(1) - FixedPoint(0.25)).ToDouble(), -3.75);
}

TEST(FixedPoint, IsExactWhereIntermediatesExceed64Bits)
{
    const FixedPoint position(std::uint64_t{1} << 50);
    EXPECT_EQ((position / FixedPoint(1024)).WholePart(), std::int64_t{1} << 40);
    EXPECT_EQ((position * FixedPoint(0.75)).WholePart(), std::int64_t{3} << 48);
}

TEST(FixedPoint, SaturatesInsteadOfWrappingOrTrapping)
{
    const FixedPoint largest = FixedPoint::FromRaw(INT64_MAX);
    const FixedPoint smallest = FixedPoint::FromRaw(INT64_MIN);
    for (const FixedPoint tooLarge : {FixedPoint(UINT64_MAX), FixedPoint(1e300), largest + FixedPoint(1), -smallest,
                                      smallest * smallest, smallest / -1, FixedPoint(1) / FixedPoint()})
        EXPECT_EQ(tooLarge, largest);
    for (const FixedPoint tooSmall :
         {FixedPoint(-1e300), smallest - FixedPoint(1), smallest * UINT64_MAX, FixedPoint(-1) / 0})
        EXPECT_EQ(tooSmall, smallest);
    EXPECT_EQ(FixedPoint(std::nan("")), FixedPoint());
}
