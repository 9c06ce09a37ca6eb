#include "acquisition/capture/FindInChannel.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/measurement/MeasurementKinds.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "support/Goals.h"
#include "support/core/CoreFixture.h"
#include "ui/annotations/overlays/MeasurementDecoration.h"
#include "ui/annotations/readout/InstantaneousMeasurementManager.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/Look.h"

#include <QVariant>

#include <stdexcept>

namespace {

constexpr std::int64_t kSamples = 200'000'000; // 10^7 edges
constexpr int kWidth = 1920;
constexpr int kRuns = 7;

// One long channel, shown whole, and a measurement of all kinds across it.
struct Scene {
    Scene()
    {
        InstallLook();
        mCore.AddCapture({.mSampleCount = kSamples, .mSignals = {RandomSignal(1, 1, 39, kSamples)}});
        const std::shared_ptr<Session> session = mCore.MakeClientSession();
        session->SetZoom(Brelix::FixedPoint(kSamples / kWidth));
        mView.SetSession(session);

        for (const MeasurementKind& kind : kMeasurementKinds) {
            if (!mRecord->IsMeasurementEnabled(kind.mId))
                mRecord->ToggleMeasurement(kind.mId);
        }
        mRecord->SetSamples(0, 0, kSamples, mCore.Ch(0), false);
    }

    void MeasureToTheEnd()
    {
        while (IsAnyPending(mRecord->ComputeMeasurements())) {
        }
    }

    // Measures as if for the first time.
    double FirstPassSeconds()
    {
        const auto measure = [this] {
            mCore.mApi.ActiveSession()->mRangeMeters.clear();
            MeasureToTheEnd();
        };
        return BestSeconds(measure, kRuns);
    }

    CoreFixture mCore;
    ViewState mView{[] { return kWidth; }, [] { return 0; }, &mCore.mApi};
    std::shared_ptr<ChannelMeasurement> mRecord = std::make_shared<ChannelMeasurement>(&mCore.mApi, "All");
    RowRectCallback mRowRect = [](const Channel&, bool) { return QRect(0, 0, kWidth, 40); };
    QWidget mParent;
};

} // namespace

VORSK_BENCHMARK(OnePass)
{
    Scene scene;
    const auto walk = [&] {
        std::uint64_t sum = 0;
        for (auto edge = *FindInChannel(*scene.mCore.mApi.ActiveSession(), scene.mCore.Ch(0), 0); !edge.IsAtEnd();
             ++edge)
            sum += edge.GetSampleNumber();
        benchmark::DoNotOptimize(sum);
    };
    const double bare = BestSeconds(walk, kRuns);
    const double measuring = scene.FirstPassSeconds();
    ReportFigure("all kinds over 10^7 edges", measuring * 1000, "ms");
    ReportAtMost("all kinds against a bare walk", measuring / bare, 2, "x");

    const auto slice = [&] {
        scene.mCore.mApi.ActiveSession()->mRangeMeters.clear();
        benchmark::DoNotOptimize(scene.mRecord->ComputeMeasurements());
    };
    ReportAtMost("the longest that measuring holds up the window", BestSeconds(slice, kRuns) * 1000, 16, "ms");
}

VORSK_BENCHMARK(Interaction)
{
    constexpr int kSteps = 100;
    Scene scene;
    const double firstPass = scene.FirstPassSeconds();

    MeasurementDecoration overlay(&scene.mView, &scene.mParent, scene.mRowRect, scene.mRecord);
    overlay.SetMeasurement(0, kSamples, scene.mCore.Ch(0));
    scene.mView.AddDecorationClient(&overlay, [&] { overlay.UpdatePosition(); });
    const auto reportSteps = [&](const char* name, const std::function<void(int)>& step) {
        const auto steps = [&] {
            for (int x = 1; x <= kSteps; ++x) {
                // Without what the meter remembers, any measuring would cost a tenth of a pass.
                scene.mCore.mApi.ActiveSession()->mRangeMeters.clear();
                step(x);
            }
        };
        ReportAtMost(name, BestSeconds(steps) / kSteps / firstPass * 100, 0.1, "%");
    };

    const Brelix::FixedPoint zoom = scene.mView.GetZoom();
    reportSteps("a step of a zoom against one pass", [&](int x) {
        if (x == 1)
            scene.mView.ZoomIn(kWidth / 2, 0.1);
        scene.mView.setProperty("zoomProgress", static_cast<double>(x) / kSteps);
    });
    if (scene.mView.GetZoom() == zoom || scene.mView.IsAnimating())
        throw std::runtime_error("the view did not finish its zoom");
    scene.mView.LeftMouseDown(0, false);
    reportSteps("a step of a pan against one pass", [&](int x) { scene.mView.MouseMove(x); });

    scene.MeasureToTheEnd();
    const auto dragEnd = [&] {
        for (int x = 1; x <= kSteps; ++x) {
            scene.mRecord->SetSamples(0, 0, kSamples - x * (kSamples / kWidth), scene.mCore.Ch(0), false);
            overlay.UpdateDecorationSlot();
        }
    };
    ReportFigure("a step of dragging an end against one pass", BestSeconds(dragEnd) / kSteps / firstPass * 100, "%");
}

VORSK_BENCHMARK(UnderTheMouse)
{
    constexpr int kMoves = 2000;
    Scene scene;
    InstantaneousMeasurementManager manager(&scene.mView, &scene.mCore.mApi, scene.mRowRect, &scene.mParent);
    const auto secondsFrom = [&](std::uint64_t start) {
        const auto move = [&] {
            for (std::uint64_t i = 0; i < kMoves; ++i)
                manager.Update(start + i * 20, scene.mCore.Ch(0));
        };
        return BestSeconds(move, kRuns);
    };
    const double atStart = secondsFrom(1000);
    const double atEnd = secondsFrom(kSamples - 100'000);
    ReportFigure("the read-out under the mouse", atEnd / kMoves * 1e6, "us");
    ReportAtMost("at the end against at the start", atEnd / atStart, 1.25, "x");
}
