#include "sdk/results/ResultsExport.h"
#include "foundation/debug/RecentLines.h"
#include "sdk/PluginGuard.h"
#include "sdk/run/RunStatus.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"
#include "support/sdk/ScriptedAnalyzer.h"

#include <vorsk/ExportJob.h>

#include <gmock/gmock.h>

#include <atomic>
#include <future>

namespace {

using testing::AllOf;
using testing::HasSubstr;

std::string RecentLog()
{
    std::string log;
    RecentLines::Instance().Take([&](std::string_view line) { log.append(line).append("\n"); });
    return log;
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

} // namespace
