#include "sdk/results/ResultsExport.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/debug/RecentLines.h"
#include "sdk/PluginGuard.h"
#include "sdk/run/RunStatus.h"
#include "support/platform/Eventually.h"
#include "support/platform/HeldFlushes.h"
#include "support/platform/OpenFiles.h"
#include "support/platform/ScratchFolder.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <vorsk/ExportJob.h>

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <future>

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

std::string RecentLog()
{
    std::string log;
    RecentLines::Instance().Take([&](std::string_view line) { log.append(line).append("\n"); });
    return log;
}

// An export of finished results to one path, whose content the test gives.
struct ExportFixture {
    ExportRequest Request(std::function<void(ExportJob&)> content) const
    {
        return {.mResults = mResults,
                .mRun = mRun,
                .mRunHadEnded = true,
                .mPath = mPath,
                .mBase = DisplayBase::Decimal,
                .mOptionId = 0,
                .mWriteContent = std::move(content)};
    }

    std::string mPath = ScratchFolder() / "out.csv";
    const ScriptedResults mResults;
    const std::shared_ptr<RunStatus> mRun = [] {
        auto run = std::make_shared<RunStatus>(DescribePlugin("Stubborn", "stubborn.dll"));
        run->End(false, {});
        return run;
    }();
};

// An export that swallows its stop until the test lets it go, and then returns as though it had written its file.
TEST(ResultsExport, AnExportThatDoesNotStopWhenAskedIsLeftBehindAndNeverReplacesTheEarlierFile)
{
    const std::string path = ScratchFolder() / "out.csv";
    WriteWholeFile(path, "earlier\n");
    const ScriptedResults results;
    const auto run = std::make_shared<RunStatus>(DescribePlugin("Stubborn", "stubborn.dll"));
    run->End(false, {});
    const auto request = [&](std::function<void(ExportJob&)> content) {
        return ExportRequest{.mResults = results,
                             .mRun = run,
                             .mRunHadEnded = true,
                             .mPath = path,
                             .mBase = DisplayBase::Decimal,
                             .mOptionId = 0,
                             .mWriteContent = std::move(content)};
    };

    std::promise<void> letGo;
    std::atomic<bool> isWriting = false;
    // Goes with the thread's request, so its end shows that the thread has done all it would.
    auto heldByTheThread = std::make_shared<int>();
    const std::weak_ptr<int> thread = heldByTheThread;
    ResultsExport exporter;
    exporter.Start(
        request([held = std::move(heldByTheThread), go = letGo.get_future().share(), &isWriting](ExportJob& job) {
            isWriting = true;
            go.wait();
            try {
                job.Write("later\n");
            } catch (...) {
            }
        }));
    ASSERT_TRUE(Eventually([&] { return isWriting.load(); }));
    RecentLog();

    exporter.Cancel();
    EXPECT_TRUE(exporter.IsLeftBehind());
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Failed);
    EXPECT_EQ(exporter.GetProgress(), 1.0);
    const std::string error = exporter.GetError();
    EXPECT_THAT(error, AllOf(HasSubstr("\"Stubborn\" (stubborn.dll)"), HasSubstr("did not stop when asked")));
    EXPECT_THAT(RecentLog(), HasSubstr("Analyzer failure in \"Stubborn\" (stubborn.dll): its export did not stop"));

    // Once it returns, its file is refused, and its end changes nothing.
    letGo.set_value();
    ASSERT_TRUE(Eventually([&] { return thread.expired(); }));
    EXPECT_EQ(ReadWholeFile(path), "earlier\n");
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Failed);
    EXPECT_EQ(exporter.GetError(), error);
    EXPECT_EQ(exporter.GetProgress(), 1.0);

    // The plug-in's code is not run once more.
    std::atomic<bool> isRunAgain = false;
    exporter.Start(request([&](ExportJob&) { isRunAgain = true; }));
    exporter.Cancel();
    EXPECT_FALSE(isRunAgain);
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Failed);
    EXPECT_EQ(exporter.GetProgress(), 1.0);
}

// An export that swallows its stop and calls its job again and again: once the export is cancelled, or given up on,
// every call unwinds before it writes anything, every time.
TEST(ResultsExport, EveryCallOfAJobUnwindsWithoutWritingOnceItsExportIsCancelledOrGivenUpOn)
{
    using Call = std::function<void(ExportJob&)>;
    const std::pair<const char*, Call> calls[] = {
        {"NextFrame", [](ExportJob& job) { job.NextFrame(); }},
        {"TimeOf", [](ExportJob& job) { job.TimeOf(5); }},
        {"OptionId", [](ExportJob& job) { job.OptionId(); }},
        {"Base", [](ExportJob& job) { job.Base(); }},
        {"Write", [](ExportJob& job) { job.Write("row\n"); }},
        {"Write of 1 MiB", [](ExportJob& job) { job.Write(std::string(1 << 20, 'x')); }},
        {"WriteRow",
         [](ExportJob& job) {
             job.WriteRow({"a", "b,c"});
         }},
    };

    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up on" : "cancelled");
        ExportFixture fixture;
        WriteWholeFile(fixture.mPath, "earlier\n");
        std::promise<void> letGo;
        std::promise<std::uintmax_t> bytesAtTheStop;
        std::promise<std::vector<std::string>> callsThatDidNotUnwind;
        std::promise<std::uintmax_t> bytesAfterTheCalls;
        std::atomic<bool> isWriting = false;
        ResultsExport exporter;
        exporter.Start(fixture.Request([&, go = letGo.get_future().share()](ExportJob& job) {
            job.Write(std::string(1 << 20, 'x'));
            isWriting = true;
            if (givenUp) {
                go.wait();
            } else {
                for (;;) {
                    try {
                        job.OptionId();
                    } catch (const ThreadMustExitException&) {
                        break;
                    }
                }
            }
            bytesAtTheStop.set_value(BytesOpenIn(ScratchFolder()));
            std::vector<std::string> notUnwound;
            for (int round = 0; round < 3; ++round) {
                for (const auto& [name, call] : calls) {
                    try {
                        call(job);
                        notUnwound.emplace_back(name);
                    } catch (const ThreadMustExitException&) {
                    } catch (...) {
                        notUnwound.push_back(std::string(name) + " threw something else");
                    }
                }
            }
            bytesAfterTheCalls.set_value(BytesOpenIn(ScratchFolder()));
            callsThatDidNotUnwind.set_value(std::move(notUnwound));
        }));
        ASSERT_TRUE(Eventually([&] { return isWriting.load(); }));

        exporter.Cancel();
        EXPECT_EQ(exporter.IsLeftBehind(), givenUp);
        letGo.set_value();
        EXPECT_EQ(callsThatDidNotUnwind.get_future().get(), std::vector<std::string>());
        const std::uintmax_t atTheStop = bytesAtTheStop.get_future().get();
        EXPECT_EQ(atTheStop, 1u << 20);
        EXPECT_EQ(bytesAfterTheCalls.get_future().get(), atTheStop);
        EXPECT_EQ(exporter.GetState(), givenUp ? AnalyzerExportState::Failed : AnalyzerExportState::Cancelled);
        EXPECT_EQ(ReadWholeFile(fixture.mPath), "earlier\n");
    }
}

// A cancel that comes while the file is being flushed to a slow disk waits on nobody's code but the program's: the
// plug-in is neither blamed nor left behind, however long the flush takes, and the export ends as cancelled.
TEST(ResultsExport, AFlushToASlowDiskIsNotBlamedOnThePluginAndEndsTheExportAsCancelled)
{
    ExportFixture fixture;
    WriteWholeFile(fixture.mPath, "earlier\n");
    if (!HoldFlushes())
        GTEST_SKIP() << "the system does not let a process filter its own calls";
    ResultsExport exporter;
    exporter.Start(fixture.Request([](ExportJob& job) { job.Write("later\n"); }));
    ASSERT_TRUE(Eventually([] { return FlushesHeld() > 0; }));
    RecentLog();

    // As the window cancels: it does not wait on the disk.
    exporter.Cancel(ResultsExport::WriteWait::None);
    EXPECT_TRUE(exporter.IsStopping());
    EXPECT_LT(exporter.GetProgress(), 1.0);
    // As a restart or a close cancels: it waits its patience, and then lets the flush go on.
    exporter.Cancel();
    EXPECT_FALSE(exporter.IsLeftBehind());
    EXPECT_TRUE(exporter.IsRunning());
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Running);

    ReleaseFlushes();
    ASSERT_TRUE(Eventually([&] { return exporter.GetProgress() == 1.0; }));
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Cancelled);
    EXPECT_EQ(exporter.GetError(), "");
    EXPECT_FALSE(exporter.IsLeftBehind());
    EXPECT_THAT(RecentLog(), Not(HasSubstr("did not stop")));
    EXPECT_EQ(ReadWholeFile(fixture.mPath), "earlier\n");
    exporter.Cancel();
    EXPECT_FALSE(exporter.IsRunning());
}

// The write to a stream that takes nothing ends at the cancel, which does not wait for it. The plug-in that then
// swallows the cancel and spins is given up on by the cancels that follow, as the window's do while it waits.
TEST(ResultsExport, APluginThatSpinsAfterItsWriteToAStreamWasCancelledIsGivenUpOn)
{
    ExportFixture fixture;
    fixture.mPath = ScratchFolder() / "unread";
    ASSERT_EQ(mkfifo(fixture.mPath.c_str(), 0600), 0);
    const int reader = open(fixture.mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);

    std::promise<void> letGo;
    std::atomic<bool> hasSpun = false;
    ResultsExport exporter;
    exporter.Start(fixture.Request([&, go = letGo.get_future().share()](ExportJob& job) {
        try {
            job.Write(std::string(1 << 20, 'x'));
        } catch (...) {
        }
        hasSpun = true;
        go.wait();
    }));
    const auto isPipeFull = [&] {
        int waiting = 0;
        return ioctl(reader, FIONREAD, &waiting) == 0 && waiting >= fcntl(reader, F_GETPIPE_SZ);
    };
    ASSERT_TRUE(Eventually(isPipeFull));
    RecentLog();

    exporter.Cancel(ResultsExport::WriteWait::None);
    ASSERT_TRUE(Eventually([&] { return hasSpun.load(); }));
    while (exporter.IsStopping())
        exporter.Cancel(ResultsExport::WriteWait::None);
    EXPECT_TRUE(exporter.IsLeftBehind());
    EXPECT_EQ(exporter.GetState(), AnalyzerExportState::Failed);
    EXPECT_THAT(exporter.GetError(), AllOf(HasSubstr("\"Stubborn\" (stubborn.dll)"), HasSubstr("did not stop")));
    EXPECT_THAT(RecentLog(), HasSubstr("its export did not stop when asked"));
    letGo.set_value();
    close(reader);
}

} // namespace
