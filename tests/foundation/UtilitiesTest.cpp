#include "foundation/ComputationUtilities.h"
#include "foundation/DeviceId.h"
#include "foundation/HighResolutionTimer.h"
#include "foundation/NumberText.h"
#include "foundation/RecoverableException.h"
#include "foundation/SimpleEncryption.h"
#include "foundation/Version.h"
#include "support/foundation/DecimalCommaLocale.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <vorsk/Channel.h>

#include <cmath>
#include <numeric>
#include <thread>

TEST(ComputationUtilities, LcmGivesItsFactorsAndTreatsZeroAsAbsent)
{
    using Result = std::array<std::uint32_t, 3>;
    const auto lcm = [](std::uint32_t a, std::uint32_t b) {
        Result result{};
        result[0] = LcmWithFactors(a, b, &result[1], &result[2]);
        return result;
    };
    EXPECT_EQ(lcm(12, 18), (Result{36, 3, 2}));
    EXPECT_EQ(lcm(65536, 65536), (Result{65536, 1, 1}));
    EXPECT_EQ(lcm(0, 8), (Result{8, 1, 1}));
    EXPECT_EQ(lcm(8, 0), (Result{8, 1, 1}));
}

TEST(ComputationUtilitiesDeathTest, AnImpossibleLcmIsFatal)
{
    VorskDebug::SetReportPath(ScratchFolder());
    EXPECT_EXIT(Lcm(0, 5), testing::ExitedWithCode(1), "Function: Lcm, .*LCM with at least one zero input.");
    EXPECT_EXIT(Lcm(65536, 65537), testing::ExitedWithCode(1), "LCM math function exceded U32 size.");
}

TEST(ComputationUtilities, RoundsHalvesAwayFromZeroAndNeverToMinusZero)
{
    EXPECT_EQ(RoundToNearest(2.5), 3.0);
    EXPECT_EQ(RoundToNearest(-2.5), -3.0);
    EXPECT_FALSE(std::signbit(RoundToNearest(-0.4)));
}

TEST(HighResolutionTimer, ALapRestartsItAndReadingDoesNot)
{
    HighResolutionTimer outer;
    HighResolutionTimer timer;
    EXPECT_EQ(timer.GetElapsedSeconds(), 0.0);
    outer.Start();
    timer.Start();
    while (timer.GetElapsedSeconds() < 0.005)
        std::this_thread::yield();
    const double lap = timer.GetLapSeconds();
    const double sinceLap = timer.GetElapsedSeconds();
    EXPECT_GE(lap, 0.005);
    EXPECT_LE(lap + sinceLap, outer.GetElapsedSeconds() + 1e-9);
}

TEST(Version, ParsesThreeNumbersAndComparesThemAsNumbers)
{
    EXPECT_EQ(Version("1.+2.-1").ToString(), "1.2.4294967295");
    EXPECT_LT(Version("1.2.9"), Version("1.10.0"));
    EXPECT_LT(Version("1.10.0"), Version("2.0.0"));
    for (const char* invalid :
         {"", "1", "1.1", "1.0.0.2", "1.a.3", "1..3", "1.2.", " 1.2.3", "1.+-2.3", "1.2.4294967296"})
        EXPECT_THROW(Version{invalid}, RecoverableException) << invalid;
}

TEST(SimpleEncryption, RollsWithinACallAndIsUndoneExactly)
{
    std::vector<std::uint8_t> plain(300);
    std::iota(plain.begin(), plain.end(), std::uint8_t{0});
    const auto scrambled = [](std::vector<std::uint8_t> bytes) {
        const std::uint8_t last = SimpleEncryption::ScrambleBytes(bytes.data(), 300);
        EXPECT_EQ(last, bytes.back());
        return bytes;
    };
    std::vector<std::uint8_t> bytes = scrambled(plain);
    EXPECT_NE(bytes, plain);
    EXPECT_EQ(bytes, scrambled(plain));
    EXPECT_EQ(SimpleEncryption::UnscrambleBytes(bytes.data(), 300), plain.back());
    EXPECT_EQ(bytes, plain);

    plain[0] = 1;
    EXPECT_NE(scrambled(plain)[1], scrambled(bytes)[1]);
}

TEST(NumberText, IgnoresTheLocale)
{
    const DecimalCommaLocale locale;
    EXPECT_EQ(FormatText("%.2f", 1234.5), "1234.50");
    EXPECT_EQ(FormatText("%300.1f", 0.5), std::string(297, ' ').append("0.5"));
    EXPECT_EQ(DoubleToText(0.1), "0.1");
    EXPECT_EQ(ParseDouble("+1.5e3"), 1500.0);
}

TEST(NumberText, ParsesTheWholeTextOrNothing)
{
    for (const char* invalid : {"", "+", "1,5", " 1", "1s", "nan", "inf", "1e999"})
        EXPECT_EQ(ParseDouble(invalid), std::nullopt) << invalid;
    for (const char* invalid : {"", "-1", "256", "1.0", "++1"})
        EXPECT_EQ(ParseInteger<std::uint8_t>(invalid), std::nullopt) << invalid;
    EXPECT_EQ(ParseInteger<int>(Trimmed(" \t-ff\r\n"), 16), -255);
}

TEST(Channel, OrdersByDeviceThenIndexAndIgnoresTheDataType)
{
    const Channel digital(5, 3);
    const Channel analog(5, 3, ChannelDataType::Analog);
    EXPECT_TRUE(digital != analog && !(digital < analog) && !(digital > analog));
    EXPECT_TRUE(Channel(4, 9) < digital && digital < Channel(5, 4) && Channel() > digital);
    EXPECT_THAT(Channel::GetChannelIndexes(
                    Channel::FilterChannelType({{1, 7}, analog, {1, 2}, {1, 7}}, ChannelDataType::Digital)),
                testing::ElementsAre(7, 2, 7));
}

TEST(DeviceId, OrdersByTypeFirst)
{
    EXPECT_TRUE(DeviceId(9, DeviceType::Vorsk) < DeviceId(1, DeviceType::Vorsk16));
    EXPECT_TRUE(DeviceId(1, DeviceType::Vorsk) < DeviceId(UINT64_MAX, DeviceType::Vorsk));
}
