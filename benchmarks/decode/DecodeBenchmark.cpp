#include "support/Goals.h"
#include "support/analyzers/BusSketch.h"
#include "support/analyzers/Plugins.h"
#include "support/sdk/AnalyzerRuns.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <random>
#include <stdexcept>

namespace {

constexpr std::uint32_t kSampleRateHz = 24'000'000;
constexpr double kSamplesPerBit = 24;
constexpr std::uint64_t kWords = 250'000;

// Draws `kWords` words back to back, with random bits, and times their decoding against their duration.
void MeasureDecoder(const std::string& library, const std::string& settings, BusSketch bus,
                    const std::function<void(BusSketch&, std::uint32_t)>& drawWord)
{
    std::mt19937 random(1);
    for (std::uint64_t word = 0; word < kWords; ++word)
        drawWord(bus, random());
    bus.Wait(kSamplesPerBit);

    const TestStore store = MakeFinishedStore(bus.Signals(), bus.Now(), {.mSampleRateHz = kSampleRateHz});
    const auto analyzer = LoadAnalyzer(library, settings);
    const double seconds = BestSeconds([&] {
        if (RunToEnd(*analyzer, store).GetNumFrames() < kWords)
            throw std::runtime_error(library + " lost words");
    });
    ReportAtLeast(std::string(analyzer->Name()) + " at 1 Mbit/s against real time",
                  static_cast<double>(bus.Now()) / kSampleRateHz / seconds, 5, "x");
}

struct QuerySeconds {
    double mPanning; // Each window a fifth further than the last, as a view asks.
    double mJumping; // Each window at a random place, so that the cache helps as little as it can.
};

QuerySeconds TimeRangeQueries(std::uint64_t frameCount)
{
    constexpr std::uint64_t kSpacing = 240;
    constexpr std::uint64_t kWindow = 50 * kSpacing;
    constexpr std::uint64_t kQueries = 1'000'000;
    ScriptedResults results;
    for (std::uint64_t frame = 0; frame < frameCount; ++frame)
        results.AddFrame({.mFirstSample = frame * kSpacing, .mLastSample = frame * kSpacing + 200});

    const auto secondsEach = [&](auto placeOf) {
        const auto askAll = [&] {
            for (std::uint64_t query = 0; query < kQueries; ++query) {
                const auto start = static_cast<std::int64_t>(placeOf(query) % (frameCount * kSpacing));
                std::uint64_t first = 0, second = 0;
                benchmark::DoNotOptimize(results.GetFramesInRange(start, start + kWindow, first, second));
            }
        };
        return BestSeconds(askAll) / kQueries;
    };
    std::mt19937_64 random(1);
    return {.mPanning = secondsEach([](std::uint64_t query) { return query * kWindow / 5; }),
            .mJumping = secondsEach([&](std::uint64_t) { return random(); })};
}

} // namespace

VORSK_BENCHMARK(AsyncSerial)
{
    MeasureDecoder("AsyncSerial", "data=0@1;rate=1000000;", BusSketch({1}).Wait(kSamplesPerBit),
                   [](BusSketch& bus, std::uint32_t bits) {
                       bus.Levels(0, "0", kSamplesPerBit);
                       for (int bit = 0; bit < 8; ++bit)
                           bus.Set(0, bits >> bit & 1).Wait(kSamplesPerBit);
                       bus.Levels(0, "1", kSamplesPerBit);
                   });
}

VORSK_BENCHMARK(Spi)
{
    MeasureDecoder(
        "Spi", "clock=0@1;mosi=1@1;miso=2@1;enable=3@1;", BusSketch({0, 0, 0, 1}).Wait(kSamplesPerBit).Set(3, false),
        [](BusSketch& bus, std::uint32_t bits) {
            for (int bit = 0; bit < 8; ++bit)
                bus.Set(1, bits >> bit & 1).Set(2, bits >> (bit + 8) & 1).Levels(0, "01", kSamplesPerBit / 2);
        });
}

VORSK_BENCHMARK(I2c)
{
    MeasureDecoder("I2c", "sda=0@1;scl=1@1;", BusSketch({1, 1}).Levels(0, "10", kSamplesPerBit).Levels(1, "0", 1),
                   [](BusSketch& bus, std::uint32_t bits) {
                       for (int bit = 0; bit < 9; ++bit)
                           bus.Set(0, bit < 8 && bits >> bit & 1).Levels(1, "0110", kSamplesPerBit / 4);
                   });
}

VORSK_BENCHMARK(RangeQuery)
{
    const QuerySeconds few = TimeRangeQueries(10'000);
    const QuerySeconds many = TimeRangeQueries(10'000'000);
    ReportAtMost("range query while panning, 10^7 frames against 10^4", many.mPanning / few.mPanning, 3, "x");
    ReportAtMost("range query at random places, 10^7 frames against 10^4", many.mJumping / few.mJumping, 3, "x");
    ReportFigure("range query at random places, 10^7 frames", many.mJumping * 1e9, "ns");
}
