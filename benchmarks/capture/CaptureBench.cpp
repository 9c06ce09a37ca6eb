#include "foundation/HighResolutionTimer.h"
#include "support/Goals.h"
#include "support/core/CoreFixture.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

namespace {

constexpr std::uint64_t kSeconds = 4;

// The least of a stretch of the capture: a backlog that comes and goes is the scheduler's, one that stays is ours.
struct Backlog {
    std::uint64_t mEncoding = UINT64_MAX;
    std::uint64_t mDecoding = UINT64_MAX;
};

void MeasureRealTime(DeviceType type, std::uint32_t channelCount, std::uint32_t rateHz)
{
    CoreFixture core;
    core.AddAnalyzer("Async Serial", {0});
    core.AddAnalyzer("I2C", {1, 2});
    if (channelCount >= 7)
        core.AddAnalyzer("SPI", {3, 4, 5, 6});

    Backlog firstSecond;
    Backlog lastSecond;
    HighResolutionTimer timer;
    timer.Start();
    core.mApi.CreateNewCaptureSession(core.DemoSettings(type, rateHz, kSeconds * rateHz, channelCount), nullptr);
    CaptureProgress progress;
    while (!progress.IsComplete() && !progress.mHasError) {
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
        std::uint64_t decoded = UINT64_MAX;
        for (const auto& [index, name] : core.mApi.GetAnalyzers())
            decoded = std::min(decoded, core.mApi.GetAnalyzerLastProcessedSample(index));
        progress = core.mApi.GetCaptureProgress();

        const std::uint64_t second = progress.mSamplesCollected / rateHz;
        if (progress.mSamplesCollected != 0 && (second == 0 || second == kSeconds - 1)) {
            Backlog& backlog = second == 0 ? firstSecond : lastSecond;
            backlog.mEncoding = std::min(backlog.mEncoding, progress.mProcessingBacklog);
            backlog.mDecoding = std::min(backlog.mDecoding, progress.mSamplesCollected - decoded);
        }
    }
    for (const auto& [index, name] : core.mApi.GetAnalyzers())
        core.WaitForAnalyzer(index);
    const double pace = static_cast<double>(core.mApi.GetDataSourceNewestSample()) / rateHz / timer.GetElapsedSeconds();

    const std::string what =
        std::to_string(channelCount) + " channels at " + std::to_string(rateHz / 1'000'000) + " MS/s: ";
    const auto growthMs = [&](std::uint64_t Backlog::*part) {
        return (static_cast<double>(lastSecond.*part) - static_cast<double>(firstSecond.*part)) * 1000 / rateHz;
    };
    ReportAtLeast(what + "captured and decoded against real time", progress.mHasError ? 0.0 : pace, 0.97, "x");
    ReportAtMost(what + "growth of the encoding backlog", growthMs(&Backlog::mEncoding), 10, "ms");
    ReportAtMost(what + "growth of the decoding backlog", growthMs(&Backlog::mDecoding), 10, "ms");
}

} // namespace

VORSK_BENCHMARK(EightChannelModel)
{
    MeasureRealTime(DeviceType::Vorsk, 8, 24'000'000);
}

VORSK_BENCHMARK(SixteenChannelModel)
{
    MeasureRealTime(DeviceType::Vorsk16, 16, 16'000'000);
    MeasureRealTime(DeviceType::Vorsk16, 3, 100'000'000);
}
