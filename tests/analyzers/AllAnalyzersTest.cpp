#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"

#include <gmock/gmock.h>

namespace {

const std::string kSpiLines = "clock=0@1;mosi=1@1;miso=2@1;enable=3@1;";
const std::string kI2cLines = "sda=0@1;scl=1@1;";

} // namespace

TEST(AllAnalyzers, DecodeTheirOwnSimulationFromTheMinimumRateUp)
{
    const struct {
        const char* library;
        std::string settings;
        Texts firstTexts;
    } cases[] = {
        {"AsyncSerial", "data=0@1;", {"0x48", "0x65", "0x6C"}},
        {"AsyncSerial", "data=0@1;rate=921600;bits=5;parity=2;stop=1.5;order=1;inverted=1;", {"0x08", "0x05", "0x0C"}},
        {"Spi", kSpiLines, {"MOSI 0x00", "MOSI 0x01", "MOSI 0x02", "MOSI 0x03", "MOSI 0x04"}},
        {"Spi", kSpiLines + "cpha=1;active=1;order=0;", {"MOSI 0x00", "MOSI 0x01"}},
        {"Spi", kSpiLines + "cpol=1;enable=none;", {"MOSI 0x00", "MOSI 0x01"}},
        {"Spi", kSpiLines + "cpol=1;cpha=1;bits=12;mosi=none;", {"MISO 0xFFF", "MISO 0xFFE"}},
        {"I2c",
         kI2cLines,
         {"Start", "Write address 0x50 ACK", "Data 0x00 ACK", "Repeated start", "Read address 0x50 ACK",
          "Data 0xFF NAK", "Stop", "Start", "Write address 0x50 ACK", "Data 0x01 ACK"}},
    };
    for (const auto& [library, settings, firstTexts] : cases) {
        const auto analyzer = LoadAnalyzer(library, settings);
        for (const std::uint32_t rate : {analyzer->MinimumSampleRate(), 4'000'000u, 100'000'000u}) {
            SCOPED_TRACE(settings + " at " + std::to_string(rate));
            const std::uint64_t sampleCount = 20'000 + rate / 100;
            const TestStore store = MakeFinishedStore(SimulatedSignals(*analyzer, 4, rate, sampleCount), sampleCount,
                                                      {.mSampleRateHz = rate});
            const AnalyzerResults& results = RunToEnd(*analyzer, store);

            Texts texts = SearchTexts(results);
            EXPECT_THAT(texts, Each(Not(testing::ContainsRegex("error|ncomplete"))));
            EXPECT_GT(results.GetFrame(texts.size() - 1).mLastSample, sampleCount * 0.9);
            texts.resize(firstTexts.size());
            EXPECT_EQ(texts, firstTexts);
        }
    }
}

TEST(AllAnalyzers, GetThroughNoiseWithBubbleTextsFromShortToLong)
{
    const std::pair<const char*, std::string> cases[] = {
        {"AsyncSerial", "data=1@1;parity=1;stop=2;"},
        {"AsyncSerial", "data=1@1;rate=100000000;stop=2;"},
        {"Spi", kSpiLines + "bits=3;"},
        {"Spi", kSpiLines + "bits=1;cpha=1;active=1;"},
        {"I2c", "sda=1@1;scl=0@1;"},
    };
    for (const std::uint64_t longestRun : {1, 3, 40}) {
        constexpr std::uint64_t kSamples = 10'000;
        std::vector<Signal> noise;
        for (std::uint64_t line = 0; line < 4; ++line)
            noise.push_back(RandomSignal(line, 1, longestRun * (line + 1), kSamples));
        const TestStore store = MakeFinishedStore(noise, kSamples);

        for (const auto& [library, settings] : cases) {
            SCOPED_TRACE(settings);
            const auto analyzer = LoadAnalyzer(library, settings);
            const AnalyzerResults& results = RunToEnd(*analyzer, store);
            EXPECT_EQ(analyzer->GetFailure(), "");
            for (std::uint64_t frame = 0; frame < results.GetNumFrames(); ++frame) {
                const Texts texts = BubbleOf(results, frame, 1, static_cast<DisplayBase>(frame % kDisplayBaseCount));
                ASSERT_TRUE(!texts.empty() && std::ranges::is_sorted(texts, {}, &std::string::size));
            }
        }
    }
}
