#include "acquisition/storage/ChunkedArray.h"
#include "foundation/ThreadMustExitException.h"
#include "support/platform/Eventually.h"
#include "support/sdk/AnalyzerRuns.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <vorsk/ChannelCursor.h>
#include <vorsk/SimulationChannelDescriptor.h>
#include <vorsk/TrafficSimulator.h>

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <functional>
#include <new>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

namespace {

// The device is not the store's: a run finds its channels by index.
const Channel kFirst(42, 0);
const Channel kSecond(42, 1);

// A marker for each edge of either channel: One where the first channel is high, else Zero.
void MarkEdges(DecodeRun& run, AnalyzerResults& results)
{
    ChannelCursor& first = run.OpenChannel(kFirst);
    ChannelCursor& second = run.OpenChannel(kSecond);
    for (;;) {
        const std::uint64_t sample = PeekEitherEdge(first, second);
        second.StepTo(sample);
        results.AddMarker(kFirst, sample, first.StepTo(sample) ? MarkerType::One : MarkerType::Zero);
    }
}

Markers ExpectedMarks(const std::vector<Signal>& lines, std::uint64_t firstSample, std::uint64_t endSample)
{
    std::vector<std::uint64_t> edges;
    std::ranges::set_union(lines[0].mEdges, lines[1].mEdges, std::back_inserter(edges));
    Markers markers;
    for (const std::uint64_t edge : edges) {
        if (edge > firstSample && edge < endSample)
            markers.emplace_back(edge, lines[0].LevelAt(edge) ? MarkerType::One : MarkerType::Zero);
    }
    return markers;
}

void Feed(const TestStore& store, const std::vector<std::uint8_t>& bytes, std::size_t begin, std::size_t end)
{
    store.mDeviceCollection->AddData({bytes.begin() + begin, bytes.begin() + end}, store.mDeviceId);
}

} // namespace

TEST(Analyzer, HasNothingAndStopsHarmlesslyBeforeItsFirstRun)
{
    ScriptedAnalyzer analyzer(MarkEdges);
    analyzer.SetThreadMustExit();
    analyzer.StopWorkerThread();
    AnalyzerResults* results = nullptr;
    EXPECT_FALSE(analyzer.GetAnalyzerResults(&results));
    EXPECT_EQ(analyzer.GetAnalyzerProgress(), 0.0);
    std::vector<SimulationChannelDescriptor*> descriptors;
    EXPECT_EQ(analyzer.Simulate(1000, 1000, descriptors), 0u);

    const TestStore store = MakeFinishedStore({{0, {5}}, {}}, 10);
    EXPECT_EQ(MarkersOf(RunToEnd(analyzer, store), 0).size(), 1u) << "the earlier stop request is spent";
}

TEST(Analyzer, ReadsAFinishedCaptureFromTheSampleAskedForOrItsFirst)
{
    constexpr std::uint64_t kBase = 5'000'000'000;
    constexpr std::uint64_t kEnd = kBase + 20'000;
    const std::vector lines{PeriodicSignal(kBase, 7, 2000), PeriodicSignal(kBase + 3, 11, 1000, 1)};
    const TestStore store = MakeFinishedStore(lines, kEnd, {.mFirstSample = kBase + 70, .mTriggerSample = kBase + 90});
    ScriptedAnalyzer analyzer(MarkEdges);

    for (const std::uint64_t asked : {std::uint64_t{0}, kBase + 701, kEnd - 1, kEnd, UINT64_MAX}) {
        EXPECT_EQ(MarkersOf(RunToEnd(analyzer, store, asked), 0),
                  ExpectedMarks(lines, std::max(asked, kBase + 70), kEnd));
        EXPECT_EQ(analyzer.GetFailure(), "");
        EXPECT_EQ(store.mProgressManager->GetAlgorithmProgress(analyzer.AlgorithmId()).mProgressSample, kEnd);
    }
}

TEST(Analyzer, FollowsARunningCaptureBufferByBuffer)
{
    // One channel falls silent early, and must not hold up the other.
    constexpr std::uint64_t kSamples = 6000;
    const std::vector lines{RandomSignal(1, 1, 4, kSamples), RandomSignal(2, 1, 9, 500)};
    const auto bytes = PackSamples(lines, kSamples, PackingType::BytePerSample);
    const TestStore store = MakeLiveStore(2, PackingType::BytePerSample);
    store.mProgressManager->SetCaptureSampleCounts(0, kSamples);
    ScriptedAnalyzer analyzer(MarkEdges);
    const AnalyzerResults& results = StartRun(analyzer, store);

    std::mt19937 random(3);
    for (std::size_t fed = 0; fed < kSamples;) {
        EXPECT_LT(analyzer.GetAnalyzerProgress(), 1.0);
        const std::size_t end = std::min<std::size_t>(kSamples, fed + 1 + random() % 400);
        Feed(store, bytes, std::exchange(fed, end), end);
        const std::size_t edges = ExpectedMarks(lines, 0, fed).size();
        ASSERT_TRUE(Eventually([&] {
            return results.GetNumMarkers(kFirst) == edges && analyzer.GetAnalyzerProgress() > 0.99 * fed / kSamples;
        }));
    }
    FinishRun(analyzer);
    EXPECT_EQ(MarkersOf(results, 0), ExpectedMarks(lines, 0, kSamples));
}

TEST(Analyzer, WaitsForTheTriggerAndBeginsWithThePreTriggerSamples)
{
    const std::vector lines{PeriodicSignal(5, 10, 100), Signal()};
    const TestStore store = MakeLiveStore(2, PackingType::BytePerSample);
    store.mProgressManager->RegisterAsAlgorithm(1, true, 1);
    store.mProgressManager->SetCaptureSampleCounts(100, 400);
    ScriptedAnalyzer analyzer(MarkEdges);
    const AnalyzerResults& results = StartRun(analyzer, store);

    Feed(store, PackSamples(lines, 1000, PackingType::BytePerSample), 0, 1000);
    ASSERT_TRUE(WaitUntilProcessed(store, 1000));
    EXPECT_EQ(analyzer.GetAnalyzerProgress(), 0.0);
    store.mProgressManager->ReportTriggerFound(1, 600);
    FinishRun(analyzer);
    EXPECT_EQ(MarkersOf(results, 0), ExpectedMarks(lines, 500, 1000));
}

TEST(Analyzer, EndsWithEverythingDecodedHoweverTheCaptureEnds)
{
    // The last four bytes are the words of two channels out of three, so they count as collected but never as
    // processed.
    const std::vector lines{PeriodicSignal(3, 5, 100), Signal(), Signal()};
    const auto bytes = PackSamples(lines, 176, PackingType::WordPerChannel);
    const std::function<void(const TestStore&)> endings[] = {
        [](const TestStore& store) {
            store.mProgressManager->SetTargetSample(store.mProgressManager->GetOverallProgress().mSamplesCollected);
        },
        [](const TestStore& store) { store.mProgressManager->SetError(); },
        [](const TestStore& store) { store.mDeviceCollection->StopWorkerThreads(); },
    };
    for (const auto& end : endings) {
        const TestStore store = MakeLiveStore(3, PackingType::WordPerChannel);
        store.mProgressManager->SetCaptureSampleCounts(0, 1'000'000);
        ScriptedAnalyzer analyzer(MarkEdges);
        const AnalyzerResults& results = StartRun(analyzer, store);
        Feed(store, bytes, 0, bytes.size() - 2);
        ASSERT_TRUE(WaitUntilProcessed(store, 160));

        end(store);
        FinishRun(analyzer);
        EXPECT_EQ(MarkersOf(results, 0), ExpectedMarks(lines, 0, 160));
    }
}

TEST(Analyzer, StopsInEveryWait)
{
    enum Wait { kForTrigger, kForFirstData, kForEdge, kForEither, kForSample, kForAnyEdgeAtAll, kWaitCount };
    for (int wait = 0; wait < kWaitCount; ++wait) {
        const TestStore store = MakeLiveStore(2, PackingType::BytePerSample);
        if (wait != kForTrigger)
            store.mProgressManager->SetCaptureSampleCounts(0, 1000);
        if (wait > kForFirstData)
            Feed(store, std::vector<std::uint8_t>(100), 0, 100);

        std::atomic<bool> isWaiting = wait == kForTrigger;
        ScriptedAnalyzer analyzer([&](DecodeRun& run, AnalyzerResults&) {
            isWaiting = wait == kForFirstData;
            ChannelCursor& first = run.OpenChannel(kFirst);
            ChannelCursor& second = run.OpenChannel(kSecond);
            isWaiting = true;
            if (wait == kForEdge)
                first.StepToEdge();
            else if (wait == kForEither)
                PeekEitherEdge(first, second);
            else if (wait == kForSample)
                first.StepTo(100);
            else
                first.HasNextEdge();
            ADD_FAILURE() << "wait " << wait << " returned";
        });
        StartRun(analyzer, store);
        ASSERT_TRUE(Eventually([&] { return isWaiting.load(); }));

        analyzer.SetThreadMustExit();
        FinishRun(analyzer);
        EXPECT_EQ(analyzer.GetFailure(), "");
    }
}

// Each call asks again without moving, or adds to the results, which needs no more samples. The decoder swallows the
// first unwinding, as it must not: every later call unwinds it again, and adds nothing.
TEST(Analyzer, EveryCallOfADecoderUnwindsAStoppedRun)
{
    const TestStore store = MakeFinishedStore({PeriodicSignal(5, 10, 1000), PeriodicSignal(7, 10, 1000)}, 20'000);
    using Call = std::function<void(DecodeRun&, ChannelCursor&, ChannelCursor&, AnalyzerResults&)>;
    const Call calls[] = {
        [](DecodeRun&, ChannelCursor& first, ChannelCursor&, AnalyzerResults&) { first.HasNextEdge(); },
        [](DecodeRun&, ChannelCursor& first, ChannelCursor&, AnalyzerResults&) { first.PeekEdge(); },
        [](DecodeRun&, ChannelCursor& first, ChannelCursor&, AnalyzerResults&) { first.ChangesBy(first.Sample()); },
        [](DecodeRun&, ChannelCursor& first, ChannelCursor&, AnalyzerResults&) { first.StepTo(0); },
        [](DecodeRun&, ChannelCursor& first, ChannelCursor& second, AnalyzerResults&) {
            PeekEitherEdge(first, second);
        },
        [](DecodeRun& run, ChannelCursor&, ChannelCursor&, AnalyzerResults&) { run.OpenChannel(kFirst); },
        [](DecodeRun&, ChannelCursor&, ChannelCursor&, AnalyzerResults& results) { results.AddFrame({}); },
        [](DecodeRun&, ChannelCursor&, ChannelCursor&, AnalyzerResults& results) {
            results.AddMarker(kFirst, 0, MarkerType::Dot);
        },
    };
    constexpr int kCallsAfterTheStop = 1000;
    for (std::size_t call = 0; call < std::size(calls); ++call) {
        SCOPED_TRACE(call);
        std::atomic<bool> isCalling = false;
        // Written by the worker, and read once it has been joined.
        int unwoundAgain = 0;
        std::array<std::uint64_t, 2> resultsAtTheStop{};
        ScriptedAnalyzer analyzer([&](DecodeRun& run, AnalyzerResults& results) {
            ChannelCursor& first = run.OpenChannel(kFirst);
            ChannelCursor& second = run.OpenChannel(kSecond);
            try {
                for (;;) {
                    calls[call](run, first, second, results);
                    isCalling = true;
                }
            } catch (...) {
            }
            resultsAtTheStop = {results.GetNumFrames(), results.GetNumMarkers(kFirst)};
            for (int again = 0; again < kCallsAfterTheStop; ++again) {
                try {
                    calls[call](run, first, second, results);
                } catch (const ThreadMustExitException&) {
                    ++unwoundAgain;
                }
            }
        });
        StartRun(analyzer, store);
        ASSERT_TRUE(Eventually([&] { return isCalling.load(); }));

        analyzer.StopWorkerThread();
        EXPECT_FALSE(analyzer.IsLeftBehind());
        EXPECT_EQ(analyzer.GetFailure(), "");
        EXPECT_EQ(analyzer.GetAnalyzerProgress(), 1.0);
        EXPECT_EQ(unwoundAgain, kCallsAfterTheStop);
        const std::shared_ptr<AnalyzerResults> results = analyzer.ShareResults();
        EXPECT_EQ(results->GetNumFrames(), resultsAtTheStop[0]);
        EXPECT_EQ(results->GetNumMarkers(kFirst), resultsAtTheStop[1]);
    }
}

// A decode that does not stop may go on using the analyzer, its results and the store for as long as the process
// runs, so the test keeps them as the program does.
TEST(Analyzer, ARunThatDoesNotStopWhenAskedIsLeftBehindAndItsAnalyzerFailsForGood)
{
    static std::atomic<int> sRuns = 0;
    static const auto* const store = new TestStore(MakeFinishedStore({Signal(), Signal()}, 100));
    static auto* const analyzer = new ScriptedAnalyzer([](DecodeRun&, AnalyzerResults& results) {
        ++sRuns;
        results.AddFrame({});
        for (;;)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    StartRun(*analyzer, *store);
    ASSERT_TRUE(Eventually([] { return sRuns == 1; }));

    analyzer->SetThreadMustExit();
    analyzer->StopWorkerThread();
    EXPECT_TRUE(analyzer->IsLeftBehind());
    EXPECT_TRUE(analyzer->HasFailedForGood());
    EXPECT_THAT(analyzer->GetFailure(),
                testing::AllOf(testing::StartsWith("\"Scripted\" ("), testing::HasSubstr("did not stop when asked")));
    EXPECT_EQ(analyzer->GetAnalyzerProgress(), 1.0);
    const std::shared_ptr<AnalyzerResults> results = analyzer->ShareResults();
    EXPECT_EQ(results->GetNumFrames(), 1u);
    EXPECT_THROW(ExportedText(*results), std::runtime_error);

    // No second run may start on an analyzer whose code is still running.
    const std::string failure = analyzer->GetFailure();
    StartRun(*analyzer, *store);
    EXPECT_EQ(analyzer->GetAnalyzerProgress(), 1.0);
    EXPECT_EQ(analyzer->GetFailure(), failure);
    analyzer->StopWorkerThread();
    EXPECT_EQ(sRuns, 1);
}

TEST(Analyzer, AFailingDecoderEndsOnlyItsRun)
{
    const TestStore store = MakeFinishedStore({Signal()}, 10);
    const std::pair<std::function<void(DecodeRun&)>, const char*> faults[] = {
        {[](DecodeRun&) { throw std::runtime_error("broken"); }, "broken"},
        {[](DecodeRun&) { throw 7; }, "without giving a reason"},
        {[](DecodeRun&) { throw std::bad_alloc(); }, "Out of memory"},
        {[](DecodeRun& run) { run.OpenChannel(kSecond); }, "not captured"},
    };
    for (const auto& fault : faults) {
        ScriptedAnalyzer analyzer([&](DecodeRun& run, AnalyzerResults& results) {
            results.AddFrame({});
            fault.first(run);
        });
        EXPECT_EQ(RunToEnd(analyzer, store).GetNumFrames(), 1u);
        EXPECT_THAT(analyzer.GetFailure(), testing::HasSubstr(fault.second));
        EXPECT_THROW(ExportedText(*analyzer.ShareResults()), std::runtime_error) << "half a result is no success";
    }
}

namespace {

constexpr Channel kSimulatedLine(1, 0);

// Changes its line at every sample. Its first piece of traffic fails as it is told to.
class FailingTraffic final : public TrafficSimulator {
public:
    FailingTraffic(std::uint32_t sampleRateHz, std::function<void()> failure)
        : TrafficSimulator(sampleRateHz), mFailure(std::move(failure))
    {
        AddLine(kSimulatedLine, false);
    }

private:
    void SendNext() override
    {
        if (const auto failure = std::exchange(mFailure, nullptr))
            failure();
        mHigh = !mHigh;
        Drive(kSimulatedLine, mHigh);
        Wait(0);
    }

    std::function<void()> mFailure;
    bool mHigh = false;
};

class SimulatingAnalyzer final : public Analyzer2 {
public:
    explicit SimulatingAnalyzer(std::function<void()> failure)
        : Analyzer2(std::make_unique<NoSettings>()), mFailure(std::move(failure))
    {
    }

    void Decode(DecodeRun&) override {}
    std::uint32_t MinimumSampleRate() const override { return 1; }
    const char* Name() const override { return "Simulating"; }

private:
    class NoSettings final : public AnalyzerSettings {};

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<ScriptedResults>(); }
    std::unique_ptr<TrafficSimulator> MakeSimulator(std::uint32_t sampleRateHz) const override
    {
        return std::make_unique<FailingTraffic>(sampleRateHz, mFailure);
    }

    const std::function<void()> mFailure;
};

std::uint64_t SimulatedEdges(SimulatingAnalyzer& analyzer, std::uint64_t newestSample)
{
    std::vector<SimulationChannelDescriptor*> descriptors;
    analyzer.Simulate(newestSample, 1000, descriptors);
    return descriptors.empty() ? 0 : descriptors.front()->GetData().GetEnd();
}

} // namespace

// A plug-in's fault silences its traffic. Memory that runs short is none of its doing, and a silent line would be
// recorded as one that never changed, so that passes on to end the demonstration, and the traffic can go on later.
TEST(Analyzer, ASimulatorThatFailsFallsSilentButOneThatRunsShortOfMemoryIsNot)
{
    SimulatingAnalyzer faulty([] { throw std::runtime_error("broken"); });
    EXPECT_EQ(SimulatedEdges(faulty, 100), 0u);
    EXPECT_EQ(SimulatedEdges(faulty, 200), 0u);

    SimulatingAnalyzer starved([] { throw std::bad_alloc(); });
    EXPECT_THROW(SimulatedEdges(starved, 100), std::bad_alloc);
    EXPECT_GT(SimulatedEdges(starved, 200), 100u);
}
