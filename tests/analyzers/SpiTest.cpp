#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"

#include <vorsk/AnalyzerSettings.h>

#include <gmock/gmock.h>

namespace {

enum Line { kClock, kMosi, kMiso, kEnable };

std::shared_ptr<Analyzer> Spi(const std::string& settings = "")
{
    return LoadAnalyzer("Spi", "clock=0@1;mosi=1@1;miso=2@1;enable=3@1;" + settings);
}

// A controller, with a device that answers the complement of each bit.
struct SpiBus : BusSketch {
    explicit SpiBus(int mode = 0) : BusSketch({mode / 2, 0, 0, 1}), mIdlesHigh(mode / 2), mIsLatePhase(mode % 2)
    {
        Wait(10);
    }

    SpiBus& Enable(bool high)
    {
        Set(kEnable, high).Wait(10);
        return *this;
    }

    // The data is right only around the edge that reads it, so reading on the other edge gives the wrong bit.
    SpiBus& Bits(std::string_view bits)
    {
        for (const char bit : bits) {
            for (int isTrailing = 0; bit != ' ' && isTrailing < 2; ++isTrailing) {
                const bool level = (bit == '1') == (isTrailing == mIsLatePhase);
                Set(kMosi, level).Set(kMiso, !level).Wait(2).Set(kClock, isTrailing == mIdlesHigh).Wait(3);
            }
        }
        return *this;
    }

    bool mIdlesHigh;
    bool mIsLatePhase;
};

} // namespace

TEST(Spi, ReadsAllFourModes)
{
    for (int mode = 0; mode < 4; ++mode) {
        const auto analyzer = Spi("cpol=" + std::to_string(mode / 2) + ";cpha=" + std::to_string(mode % 2) + ";");
        // The bits outside the transfer are for another device.
        const AnalyzerResults& results = SpiBus(mode)
                                             .Bits("101")
                                             .Enable(false)
                                             .Bits("10100011 00001111")
                                             .Enable(true)
                                             .Bits("11111111")
                                             .DecodeWith(*analyzer);
        EXPECT_EQ(SearchTexts(results, 0), (Texts{"MOSI 0xA3", "MOSI 0x0F"})) << mode;
        EXPECT_EQ(SearchTexts(results, 1), (Texts{"MISO 0x5C", "MISO 0xF0"})) << mode;
        EXPECT_EQ(MarkersOf(results, kClock).at(15).second,
                  mode == 0 || mode == 3 ? MarkerType::UpArrow : MarkerType::DownArrow);
    }
}

TEST(Spi, FollowsItsOtherSettings)
{
    const std::string longWord = '1' + std::string(62, '0') + '1';
    const struct {
        const char* settings;
        std::string bits;
        Texts words;
    } cases[] = {
        {"order=0;", "10100011", {"MOSI 0xC5"}},
        {"bits=12;", "101000110001", {"MOSI 0xA31"}},
        {"bits=1;", "10", {"MOSI 0x1", "MOSI 0x0"}},
        {"bits=64;", longWord, {"MOSI 0x8000000000000001"}},
        {"active=1;", "10100011", {}},
        {"active=1;enable=none;", "10100011", {"MOSI 0xA3"}},
        {"mosi=none;", "10100011", {"MISO 0x5C"}},
    };
    for (const auto& [settings, bits, words] : cases)
        EXPECT_EQ(SearchTexts(SpiBus().Enable(false).Bits(bits).Enable(true).DecodeWith(*Spi(settings))), words);

    EXPECT_EQ(SearchTexts(SpiBus().Bits("10100011").DecodeWith(*Spi("active=1;"))), Texts{"MOSI 0xA3"})
        << "enable is tied to its active level";
    EXPECT_FALSE(Spi("mosi=none;miso=none;")->GetAnalyzerSettings()->ApplyInterfaces());
}

TEST(Spi, KeepsInStepWhenTheCaptureBeginsAndEndsInsideAWord)
{
    SpiBus bus;
    const std::uint64_t firstSample = bus.Enable(false).Bits("111").Now();
    bus.Bits("11111 00010010 00110100").Enable(true).Enable(false).Bits("01010110 0111");
    EXPECT_EQ(SearchTexts(bus.DecodeWith(*Spi(), 1'000'000, firstSample)),
              (Texts{"MOSI 0x12", "MOSI 0x34", "MOSI 0x56"}));
}

TEST(Spi, SettlesClockEdgesThatShareASampleWithEnable)
{
    // Mode 1. The clock falls to its idle level as the transfer begins, and reads the last bit as it ends.
    BusSketch bus({1, 1, 0, 1});
    bus.Wait(5).Set(kEnable, false).Levels(kClock, "0 10 1", 5).Set(kMosi, false).Wait(1);
    bus.Set(kClock, false).Set(kEnable, true).Wait(5);
    EXPECT_EQ(SearchTexts(bus.DecodeWith(*Spi("cpha=1;bits=2;"))), Texts{"MOSI 0x2"});
}

TEST(Spi, MarksShowsAndExportsAWordThatIsCutShort)
{
    const auto analyzer = Spi("miso=none;");
    AnalyzerResults& results = SpiBus()
                                   .Enable(false)
                                   .Bits("101")
                                   .Enable(true)
                                   .Enable(false)
                                   .Bits("00000001")
                                   .Enable(true)
                                   .DecodeWith(*analyzer);

    using enum MarkerType;
    EXPECT_EQ(MarkersOf(results, kEnable), (Markers{{10, Start}, {50, ErrorX}, {60, Start}, {150, Stop}}));
    EXPECT_EQ(BubbleOf(results, 1, kMosi), (Texts{"0x01", "MOSI 0x01"}));
    EXPECT_EQ(BubbleOf(results, 1, kMiso), Texts());
    EXPECT_EQ(ExportedText(results), "Time [s],MOSI,MISO,Error\n"
                                     "0.000022000,,,incomplete word: 3 of 8 bits\n"
                                     "0.000072000,0x01,,\n");
}
