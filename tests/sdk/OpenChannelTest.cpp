// What a decode that opens cursors without end costs the program: memory that the memory guard sees, and nothing once
// its run is told to stop.

#include "foundation/ThreadMustExitException.h"
#include "support/platform/Eventually.h"
#include "support/platform/MemoryGroup.h"
#include "support/sdk/AnalyzerRuns.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <vorsk/ChannelCursor.h>

#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <thread>

namespace {

const Channel kLine(42, 0);

// The system ends a process whose group is full without a refusal that it could see; only the guard's own look at the
// group's limit ends the run first.
TEST(OpenChannel, CursorsOpenedWithoutEndInAFullMemoryGroupEndTheRunWithTheNotice)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer's own memory would count against the group's limit";
#endif
    const TestStore store = MakeFinishedStore({PeriodicSignal(5, 10, 1000)}, 20'000);
    MemoryGroup group(std::uint64_t{1} << 30);
    if (!group.Exists())
        GTEST_SKIP() << "the system lets this test make no memory control group";
    ASSERT_TRUE(group.JoinThisProcess());

    std::uint64_t opened = 0;
    ScriptedAnalyzer analyzer([&](DecodeRun& run, AnalyzerResults&) {
        for (;;) {
            run.OpenChannel(kLine);
            ++opened;
        }
    });
    RunToEnd(analyzer, store);
    EXPECT_THAT(analyzer.GetFailure(), testing::HasSubstr("Out of memory."));
    EXPECT_GT(opened, 10'000u) << "the run ended for want of memory long before the group was full";
}

// A decode that swallows its stop and goes on opening cursors from four threads of its own: each call unwinds it before
// it takes memory or touches the run's cursors, so no two of them can meet there.
TEST(OpenChannel, AStoppedRunRefusesCursorsToManyThreadsAtOnceAndTakesNothing)
{
    const TestStore store = MakeFinishedStore({PeriodicSignal(5, 10, 1000)}, 20'000);
    constexpr int kCallsPerThread = 20'000;
    std::atomic<bool> isRunning = false;
    std::array<int, 4> unwound{};
    ScriptedAnalyzer analyzer([&](DecodeRun& run, AnalyzerResults&) {
        ChannelCursor& line = run.OpenChannel(kLine);
        try {
            for (;;) {
                isRunning = true;
                line.StepTo(line.Sample());
            }
        } catch (...) {
        }
        std::array<std::jthread, unwound.size()> threads;
        for (std::size_t thread = 0; thread < threads.size(); ++thread) {
            threads[thread] = std::jthread([&, thread] {
                for (int call = 0; call < kCallsPerThread; ++call) {
                    try {
                        run.OpenChannel(kLine);
                    } catch (const ThreadMustExitException&) {
                        ++unwound[thread];
                    }
                }
            });
        }
    });
    StartRun(analyzer, store);
    ASSERT_TRUE(Eventually([&] { return isRunning.load(); }));

    analyzer.StopWorkerThread();
    EXPECT_FALSE(analyzer.IsLeftBehind());
    EXPECT_EQ(analyzer.GetFailure(), "");
    EXPECT_THAT(unwound, testing::Each(kCallsPerThread));
}

} // namespace
