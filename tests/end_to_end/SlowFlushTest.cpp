// The real program on a disk that is slow to flush where an analyzer export replaces an earlier file. A cancel during
// the flush waits only for the flush: the export ends as cancelled, the earlier file is kept, and the wait, which is
// the program's own, is not blamed on the plug-in, whose analyzer runs on the next capture.

#include "SlowFlushes.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using Clock = std::chrono::steady_clock;

std::vector<fs::path> Entries(const fs::path& folder)
{
    return {fs::directory_iterator(folder), fs::directory_iterator()};
}

void PrintSecondsSince(Clock::time_point start, const char* what)
{
    std::printf("%s %.2f s after the cancel\n", what, std::chrono::duration<double>(Clock::now() - start).count());
}

TEST(SlowFlushTest, ACancelDuringTheFlushKeepsTheEarlierFileAndBlamesNoPlugin)
{
    const std::uint16_t port = EnableAutomationServer();
    Settings& settings = Settings::GetInstance();
    settings.SetAllowInternetAccess(false);
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
    settings.Save();
    const fs::path slowFolder = ScratchFolder() / "slow";
    fs::create_directory(slowFolder);
    const fs::path earlier = slowFolder / "frames.csv";
    WriteWholeFile(earlier, "earlier\n");
    const fs::path flushBegun = slowFolder.string() + kSlowFlushBegunEnding;

    ProgramOnDesktop running([&](QProcess& process) {
        QProcessEnvironment environment = process.processEnvironment();
        environment.insert("LD_PRELOAD", QCoreApplication::applicationDirPath() + "/libvorsk_slow_flushes.so");
        environment.insert(kSlowFlushesBelowVariable, QString::fromStdString(slowFolder));
        // The sanitizers' runtime would otherwise insist on coming first.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        process.setProcessEnvironment(environment);
    });
    const VirtualDesktop& desktop = running.mDesktop;
    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,0.2") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");

    script.Send("EXPORT_ANALYZER,1," + earlier.string() + '\0');
    const QString progress = desktop.WaitForActiveWindow("^Export Progress$");
    ASSERT_TRUE(Eventually([&] { return fs::exists(flushBegun); })) << ReadWholeFile(running.mLog);
    AutomationClient other(port);
    const Clock::time_point cancelled = Clock::now();
    desktop.Xdotool({"key", "--window", progress, "Escape"});
    // While the flush holds the export up, another client is answered; every reply goes to the newest client.
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    PrintSecondsSince(cancelled, "Another client was answered");
    EXPECT_EQ(other.Receive(), "NAK");
    PrintSecondsSince(cancelled, "The export was answered");
    EXPECT_EQ(ReadWholeFile(earlier), "earlier\n");
    EXPECT_THAT(Entries(slowFolder), ElementsAre(earlier));

    // A plug-in that was given up on would be held back from this capture, and said to be in a box.
    ASSERT_EQ(other.Ask("CAPTURE"), "ACK");
    const fs::path next = ScratchFolder() / "next.csv";
    EXPECT_EQ(other.Ask("EXPORT_ANALYZER,1," + next.string()), "ACK");
    EXPECT_GT(std::ranges::count(ReadWholeFile(next), '\n'), 10);
    EXPECT_THAT(ReadWholeFile(running.mLog), Not(HasSubstr("did not stop when asked")));
    // The box would hold the window's close.
    ASSERT_FALSE(desktop.HasWindow("^Analyzer Error$"));

    desktop.RequestClose(running.mWindow);
    QProcess& program = running.mProgram;
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitCode(), 0) << ReadWholeFile(running.mLog);
}

} // namespace
