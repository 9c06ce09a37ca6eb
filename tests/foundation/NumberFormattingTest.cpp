#include "foundation/NumberFormatting.h"

#include "support/foundation/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

void ExpectNumberFormats()
{
    using Limits = std::numeric_limits<double>;
    const struct {
        double value;
        int precision;
        const char* full;
        const char* trimmed;
    } cases[] = {
        {0, 3, "0.000 s", "0 s"},
        {2.5e-6, 3, "2.500 μs", "2.5 μs"},
        {25e-6, 3, "25.00 μs", "25 μs"},
        {250e-6, 3, "0.2500 ms", "0.25 ms"},
        {1e-3, 3, "1.000 ms", "1 ms"},
        {-0.5, 3, "-0.5000 s", "-0.5 s"},
        {250, 3, "250.0 s", "250 s"},
        {100, 2, "100 s", "100 s"},
        {1500, 3, "1.500 ks", "1.5 ks"},
        {12e6, 3, "12.00 Ms", "12 Ms"},
        {345e9, 3, "345.0 Gs", "345 Gs"},
        {9.99e12, 3, "9.990 Ts", "9.99 Ts"},
        {4.1666666e-8, 3, "41.67 ns", "41.67 ns"},
        {4.1666666e-8, 9, "41.66666600 ns", "41.666666 ns"},
        {999.96, 3, "1000.0 s", "1000 s"},
        {1e-10, 3, "0.1000 ns", "0.1 ns"},
        {1e-11, 3, "10.000 ps", "10 ps"},
        // Beyond the prefixes.
        {1e-12, 3, "1.0000 ps", "1 ps"},
        {2.5e-14, 3, "0.0250 ps", "0.025 ps"},
        {-Limits::denorm_min(), 3, "0.0000 ps", "0 ps"},
        {2.5e13, 3, "25.00 Ts", "25 Ts"},
        {-2e17, 3, "-200000 Ts", "-200000 Ts"},
        {Limits::infinity(), 3, "###", "###"},
        {-Limits::infinity(), 3, "###", "###"},
        {Limits::quiet_NaN(), 3, "###", "###"},
    };
    for (const auto& [value, precision, full, trimmed] : cases) {
        EXPECT_EQ(GetFormattedNumber(value, "s", false, precision), full);
        EXPECT_EQ(GetFormattedNumber(value, "s", true, precision), trimmed);
    }
}

void ExpectSampleRateFormats()
{
    const struct {
        std::uint32_t rate;
        const char* untrimmedNumber;
        const char* whole;
    } cases[] = {
        {500, "500 S/s", "500 S/s "},         {1000, "1", "1 kS/s"},
        {100'000, "100", "100 kS/s"},         {999'999, "999.999", "999.999 kS/s"},
        {1'500'000, "1.500", "1.5 MS/s"},     {33'333'333, "33.333", "33.333 MS/s"},
        {100'000'000, "100", "100 MS/s"},     {999'999'999, "1000.000", "1000 MS/s"},
        {4'000'000'000, "4000", "4000 MS/s"},
    };
    for (const auto& [rate, untrimmedNumber, whole] : cases) {
        std::string unit;
        EXPECT_EQ(GetFormattedSampleRateAndUnit(rate, unit, false), untrimmedNumber);
        EXPECT_EQ(GetFormattedSampleRate(rate), whole);
    }
}

TEST(NumberFormatting, ChoosesPrefixAndDigits)
{
    ExpectNumberFormats();
    ExpectSampleRateFormats();
}

TEST(NumberFormatting, IsTheSameUnderADecimalComma)
{
    const DecimalCommaLocale locale;
    ExpectNumberFormats();
    ExpectSampleRateFormats();
}

} // namespace
