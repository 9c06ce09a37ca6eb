#include "sdk/results/ResultsExport.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/debug/RecentLines.h"
#include "sdk/PluginGuard.h"
#include "sdk/run/RunStatus.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <vorsk/ExportJob.h>

#include <gmock/gmock.h>

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <future>

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;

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

// The bytes on the disk in the files that this process has open in the folder, named or not.
std::uintmax_t BytesOpenIn(const fs::path& folder)
{
    std::uintmax_t bytes = 0;
    for (const fs::directory_entry& open : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const fs::path target = fs::read_symlink(open.path(), error);
        struct stat file {};
        if (!error && target.string().starts_with(folder.string() + "/") && stat(open.path().c_str(), &file) == 0 &&
            S_ISREG(file.st_mode))
            bytes += static_cast<std::uintmax_t>(file.st_size);
    }
    return bytes;
}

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

} // namespace
