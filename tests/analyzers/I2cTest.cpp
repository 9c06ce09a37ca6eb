#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"

#include <gmock/gmock.h>

namespace {

enum Line { kSda, kScl };

std::shared_ptr<Analyzer> I2c()
{
    return LoadAnalyzer("I2c", "sda=0@1;scl=1@1;");
}

// In samples: from the clock's fall to the change of SDA, from there to its rise, and its time high.
struct Timing {
    double mHold = 2;
    double mSetUp = 3;
    double mHigh = 5;
};

// "S" is a start, "R" a repeated start, "P" a stop, and "~" a device that stretches the clock.
BusSketch Bus(std::string_view events, Timing timing = {})
{
    BusSketch bus({1, 1});
    bus.Wait(10);
    for (const char event : events) {
        if (event == '~')
            bus.Set(kScl, false).Wait(100'000);
        if (event == '0' || event == '1' || event == 'R' || event == 'P') {
            bus.Set(kScl, false).Wait(timing.mHold).Set(kSda, event == '1' || event == 'R').Wait(timing.mSetUp);
            bus.Set(kScl, true).Wait(timing.mHigh);
        }
        if (event == 'S' || event == 'R' || event == 'P')
            bus.Set(kSda, event == 'P').Wait(timing.mHigh);
    }
    return bus;
}

constexpr std::string_view kRegisterRead = "S 1010000 0 0 00010010 ~0 R 1010000 1 0 ~1100~0011 0 11111111 1 P";
const Texts kRegisterReadTexts{
    "Start",         "Write address 0x50 ACK", "Data 0x12 ACK", "Repeated start", "Read address 0x50 ACK",
    "Data 0xC3 ACK", "Data 0xFF NAK",          "Stop"};

} // namespace

TEST(I2c, ReadsARegisterReadWithClockStretchingAtAnyLegalTiming)
{
    const double microsecond = I2c()->MinimumSampleRate() / 1e6;
    const Timing timings[] = {
        {},
        {.mHold = 0},
        {.mSetUp = 0},
        // The limits of a standard bus at the minimum sample rate.
        {4.45 * microsecond, 0.25 * microsecond, 4.0 * microsecond},
    };
    for (const Timing& timing : timings)
        EXPECT_EQ(SearchTexts(Bus(kRegisterRead, timing).DecodeWith(*I2c())), kRegisterReadTexts) << timing.mHold;
}

TEST(I2c, ReportsTransfersThatGoWrong)
{
    const std::pair<const char*, Texts> cases[] = {
        {"S 0111100 1 1 P S P", {"Start", "Read address 0x3C NAK", "Stop", "Start", "Stop"}},
        {"S 0111100 0 0 101 P", {"Start", "Write address 0x3C ACK", "Incomplete byte", "Stop"}},
        // The clock pulse before the stop must not pass for an acknowledge.
        {"S 0111100 0 P", {"Start", "Incomplete byte", "Stop"}},
        {"S 01 R 0000001 0 0 P", {"Start", "Incomplete byte", "Repeated start", "Write address 0x01 ACK", "Stop"}},
        // The capture begins inside one transfer and ends inside another.
        {"0010 0 10101010 0 P S 0111100 0 0 1011", {"Stop", "Start", "Write address 0x3C ACK"}},
    };
    for (const auto& [events, texts] : cases)
        EXPECT_EQ(SearchTexts(Bus(events).DecodeWith(*I2c())), texts) << events;
}

TEST(I2c, MarksShowsAndExportsATransfer)
{
    const auto analyzer = I2c();
    AnalyzerResults& results = Bus("S 1010000 1 0 01000001 1 P").DecodeWith(*analyzer);

    using enum MarkerType;
    EXPECT_EQ(MarkersOf(results, kSda), (Markers{{10, Start}, {100, Square}, {190, X}, {205, Stop}}));
    EXPECT_EQ(MarkersOf(results, kScl).size(), 18u);
    EXPECT_EQ(BubbleOf(results, 1, kSda), (Texts{"R", "R 0x50", "R 0x50 ACK", "Read address 0x50 ACK"}));
    EXPECT_EQ(ExportedText(results, DisplayBase::Ascii), "Time [s],Event,Address,Direction,Data,Acknowledge\n"
                                                         "0.000010000,Start,,,,\n"
                                                         "0.000020000,Address,0x50,Read,,ACK\n"
                                                         "0.000110000,Data,0x50,Read,'A',NAK\n"
                                                         "0.000200000,Stop,,,,\n");
}
