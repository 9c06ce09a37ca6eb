// The cost of one whole frame of the waveform view: every row's queries and painting, and the ruler.

#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "support/Goals.h"
#include "support/core/CoreFixture.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/ruler/TimingDisplay.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/Look.h"

#include <QApplication>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <utility>

using Brelix::FixedPoint;

namespace {

constexpr int kRows = 16;
constexpr int kWidth = 1920;
constexpr int kRowHeight = 55;
constexpr double kAnimationStepMilliseconds = 16;

// The active session of the core, on the screen.
class Screen {
public:
    explicit Screen(CoreFixture& core) : mView([] { return kWidth; }, [] { return 0; }, &core.mApi)
    {
        InstallLook();
        const std::shared_ptr<Session> session = core.MakeClientSession();
        mView.SetSession(session);
        mSession = session;

        auto* layout = new QVBoxLayout(&mWindow);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* ruler = new TimingDisplay(nullptr, &mView);
        ruler->SetSession(session);
        mView.AddClient([ruler] { ruler->ViewStateChanged(); });
        layout->addWidget(ruler);
        for (const Channel& channel : session->GetChannels()) {
            auto* row = new DigitalGraph(nullptr, channel, session, &mView, &core.mApi);
            row->setFixedSize(kWidth, kRowHeight);
            mView.AddChannelClient([row] { row->ViewStateChanged(); });
            layout->addWidget(row);
        }
        mWindow.show();
        QApplication::processEvents();
    }

    // The view moves on by `pixelsPerFrame` before each frame, as it does during a drag.
    double FrameMilliseconds(FixedPoint zoom, int pixelsPerFrame)
    {
        mSession->SetZoom(zoom);
        mSession->SetPan({});
        const auto frame = [&] {
            mSession->SetPan(mSession->GetPan() + zoom * pixelsPerFrame);
            mView.DelayedUpdateSlot(true);
            mWindow.repaint();
        };
        return 1000 * BestSeconds(frame, 15);
    }

private:
    ViewState mView;
    std::shared_ptr<Session> mSession;
    QWidget mWindow;
};

// All of a capture with so many edges on every channel.
class BusyScreen {
public:
    explicit BusyScreen(std::uint64_t edgesPerChannel) : mSamples(edgesPerChannel * 20)
    {
        HandMadeCapture capture{.mSampleCount = mSamples};
        for (int row = 0; row < kRows; ++row)
            capture.mSignals.push_back(RandomSignal(row + 1, 5, 35, mSamples));
        mCore.AddCapture(capture);
        mScreen.emplace(mCore);
    }

    double FrameMilliseconds() { return mScreen->FrameMilliseconds(FixedPoint(mSamples) / kWidth, 1); }

private:
    std::uint64_t mSamples;
    CoreFixture mCore;
    std::optional<Screen> mScreen;
};

constexpr std::uint32_t kBitRate = 115200;
constexpr std::uint64_t kSamplesPerBit = 10;
constexpr std::uint64_t kSamplesPerByte = 10 * kSamplesPerBit;

// Random bytes back to back, in the serial analyzer's default format.
Signal SerialTraffic(std::uint64_t seed, std::uint64_t bytes)
{
    std::mt19937_64 random(seed);
    Signal signal{.mInitialLevel = 1, .mEdges = {}};
    std::uint64_t level = 1;
    for (std::uint64_t byte = 1; byte <= bytes; ++byte) {
        const std::uint64_t bits = 0x200 | (random() & 0xFF) << 1;
        for (std::uint64_t bit = 0; bit < 10; ++bit) {
            if (std::exchange(level, bits >> bit & 1) != (bits >> bit & 1))
                signal.mEdges.push_back(byte * kSamplesPerByte + bit * kSamplesPerBit);
        }
    }
    return signal;
}

} // namespace

VORSK_BENCHMARK(BusyRows)
{
    ReportAtMost("every column busy, 10^6 edges per channel", BusyScreen(1'000'000).FrameMilliseconds(),
                 kAnimationStepMilliseconds, "ms");

    // Taken in turns, so that both see the machine in the same state.
    BusyScreen small(100'000);
    BusyScreen large(10'000'000);
    double smallTime = INFINITY;
    double largeTime = INFINITY;
    for (int turn = 0; turn < 5; ++turn) {
        smallTime = std::min(smallTime, small.FrameMilliseconds());
        largeTime = std::min(largeTime, large.FrameMilliseconds());
    }
    ReportFigure("every column busy, 10^7 edges per channel", largeTime, "ms");
    ReportAtMost("10^7 edges per channel against 10^5", largeTime / smallTime, 3, "x");
}

VORSK_BENCHMARK(Bubbles)
{
    constexpr std::uint64_t kFrames = 1'000'000;
    constexpr std::uint32_t kAnalyzers = 3;
    HandMadeCapture capture{.mSampleRateHz = kBitRate * kSamplesPerBit,
                            .mSampleCount = (kFrames + 2) * kSamplesPerByte};
    for (int row = 0; row < kRows; ++row)
        capture.mSignals.push_back(SerialTraffic(row, kFrames));

    CoreFixture core;
    core.AddCapture(capture);
    for (std::uint32_t channel = 0; channel < kAnalyzers; ++channel) {
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        core.mApi.GetAnalyzerFramesInRange(core.AddAnalyzer("Async Serial", {channel}), 0, capture.mSampleCount, first,
                                           end);
        VORSK_CHECK(end == kFrames, "the traffic does not match the analyzer's default settings");
    }

    Screen screen(core);
    double worst = 0;
    for (const double pixelsPerByte : {0.01, 1.0, 5.0, 7.0, 10.0, 14.0, 18.0, 22.0, 30.0, 45.0, 70.0, 110.0, 400.0})
        worst = std::max(worst, screen.FrameMilliseconds(FixedPoint(kSamplesPerByte / pixelsPerByte), 40));
    ReportAtMost("three analyzers with 10^6 frames each, at the worst zoom", worst, kAnimationStepMilliseconds, "ms");
}
