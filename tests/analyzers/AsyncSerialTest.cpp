#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"

#include <gmock/gmock.h>

namespace {

// Ten samples a bit at the sketch's default rate.
std::shared_ptr<Analyzer> Serial(const std::string& settings = "")
{
    return LoadAnalyzer("AsyncSerial", "data=0@1;rate=100000;" + settings);
}

BusSketch Line(std::string_view levels)
{
    return BusSketch({levels.front() == '1'}).Levels(0, levels, 10);
}

} // namespace

TEST(AsyncSerial, ReadsHandWrittenWords)
{
    const struct {
        const char* settings;
        const char* levels;
        Texts words;
    } cases[] = {
        {"", "11 0 10000010 1 0 00000000 1 0 11111111 1", {"0x41", "0x00", "0xFF"}},
        {"order=1;", "11 0 10000010 1", {"0x82"}},
        {"inverted=1;", "00 1 01111101 0", {"0x41"}},
        {"bits=5;", "1 0 11001 1", {"0x13"}},
        {"bits=9;", "1 0 100000001 1", {"0x101"}},
        {"bits=7;parity=1;", "1 0 1000001 0 1 0 1100001 1 1 0 1100001 0 1", {"0x41", "0x43", "0x43 (parity error)"}},
        {"bits=7;parity=2;", "1 0 1000001 1 1 0 1000001 0 1", {"0x41", "0x41 (parity error)"}},
        {"parity=1;", "1 0 10000000 0 0 1", {"0x01 (framing error and parity error)"}},
        {"stop=2;", "1 0 10000000 1 0 01000000 11", {"0x01 (framing error)", "0x02"}},
        {"stop=1.5;", "1 0 10000000 11 0 01000000 11", {"0x01", "0x02"}},
        // A break is one bad word, however long it lasts.
        {"", "1 0 00000000 0 000000000000000000000 1 0 11000000 1", {"0x00 (framing error)", "0x03"}},
        // The capture begins inside one word and ends inside another.
        {"", "000 1 0 10100000 1 0 1010", {"0x05"}},
    };
    for (const auto& [settings, levels, words] : cases)
        EXPECT_EQ(SearchTexts(Line(levels).DecodeWith(*Serial(settings))), words) << settings << levels;
}

TEST(AsyncSerial, ReadsASenderTwoPercentOffItsRateAtTheMinimumSampleRate)
{
    for (const double speed : {0.98, 1.0, 1.02}) {
        // The longest word there is, back to back, so that the drift is greatest.
        const auto analyzer = Serial("bits=9;parity=1;stop=2;");
        const double samplesPerBit = analyzer->MinimumSampleRate() / (100'000 * speed);
        BusSketch line({1});
        line.Wait(10.3);
        Texts sent;
        for (int word = 0; word < 100; ++word) {
            line.Levels(0, "0 101010101 1 11 0 010101010 0 11", samplesPerBit);
            sent.insert(sent.end(), {"0x155", "0x0AA"});
        }
        EXPECT_EQ(SearchTexts(line.DecodeWith(*analyzer, analyzer->MinimumSampleRate())), sent) << speed;
    }
}

TEST(AsyncSerial, PassesOverAGlitchJustBeforeAWord)
{
    BusSketch line = Line("1");
    line.Levels(0, "01", 2).Levels(0, "0 10000010 1", 10);
    const auto analyzer = Serial();
    const AnalyzerResults& results = line.DecodeWith(*analyzer);
    EXPECT_EQ(SearchTexts(results), Texts{"0x41"});
    EXPECT_EQ(results.GetFrame(0).mFirstSample, 14u);
}

TEST(AsyncSerial, MarksShowsAndExportsErrors)
{
    const auto analyzer = Serial("bits=5;parity=1;");
    AnalyzerResults& results = Line("1 0 10000 0 0 1 0 11000 0 1").DecodeWith(*analyzer);

    using enum MarkerType;
    const Markers expected{{25, Dot},  {35, Dot},  {45, Dot},  {55, Dot},  {65, Dot},  {75, ErrorSquare}, {85, ErrorX},
                           {115, Dot}, {125, Dot}, {135, Dot}, {145, Dot}, {155, Dot}, {165, Square}};
    EXPECT_EQ(MarkersOf(results, 0), expected);
    EXPECT_EQ(BubbleOf(results, 0, 0), (Texts{"!", "0x01 !", "0x01 (framing error and parity error)"}));
    EXPECT_EQ(ExportedText(results, DisplayBase::Decimal), "Time [s],Value,Error\n"
                                                           "0.000010000,1,framing error and parity error\n"
                                                           "0.000100000,3,\n");
}
