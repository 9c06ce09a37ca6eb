#include "support/Goals.h"
#include "support/core/CoreFixture.h"

namespace {

constexpr std::uint32_t kRows = 16;
constexpr std::uint32_t kWidth = 1920;

// The queries of one frame that shows the whole capture, so that every column is busy.
double FrameMilliseconds(std::uint64_t edgesPerChannel)
{
    const std::uint64_t sampleCount = edgesPerChannel * 20;
    HandMadeCapture capture{.mSampleCount = sampleCount};
    capture.mSignals.assign(kRows, RandomSignal(1, 1, 39, sampleCount));
    CoreFixture core;
    core.AddCapture(capture);

    std::vector<GraphRun> low, high;
    std::vector<std::int32_t> transitions;
    std::uint32_t lowCount = 0, highCount = 0, transitionCount = 0;
    const Brelix::FixedPoint zoom = Brelix::FixedPoint(sampleCount) / kWidth;
    Brelix::FixedPoint pan;
    const auto queryFrame = [&] {
        // Panning keeps the next frame from finding its samples in the cache.
        pan += zoom / 7;
        for (std::uint32_t row = 0; row < kRows; ++row) {
            core.mApi.GetGraphDisplay(kWidth, pan, zoom, core.Ch(row), low, high, transitions, lowCount, highCount,
                                      transitionCount);
        }
    };
    return BestSeconds(queryFrame, 6) * 1000;
}

} // namespace

// The goals for a whole frame, query and paint, are those of bench_view.
VORSK_BENCHMARK(GraphQueries)
{
    ReportFigure("16 busy rows, 10^5 edges each", FrameMilliseconds(100'000), "ms");
    ReportFigure("16 busy rows, 10^6 edges each", FrameMilliseconds(1'000'000), "ms");
    ReportFigure("16 busy rows, 10^7 edges each", FrameMilliseconds(10'000'000), "ms");
}
