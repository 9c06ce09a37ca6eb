#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/DeveloperProbe.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/OpenFiles.h"
#include "support/platform/ScratchFolder.h"

#include <QDir>
#include <gmock/gmock.h>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

// A plug-in whose form row cannot tell its kind, or whose decode never returns, kept in the saved settings: the
// program starts, a second capture (which deletes the first, and with it its analyzers) is answered, so are queries,
// and closing the window ends the process.
class PluginHangsTest : public testing::TestWithParam<const char*> {};

TEST_P(PluginHangsTest, TheProgramCapturesAgainAnswersAndEndsWhenItsWindowIsClosed)
{
    const std::string fault = GetParam();
    const fs::path file = KeepProbeInDeveloperFolder(fault);
    const std::string name = "Probe " + fault;

    const std::uint16_t port = EnableAutomationServer();
    Settings& settings = Settings::GetInstance();
    settings.SetAllowInternetAccess(false);
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""},
         {.mPluginName = name, .mSettingsText = "input=0@1;", .mClientName = ""}});
    settings.Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const std::string& log = running.mLog;
    const QString& window = running.mWindow;

    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,0.05") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
    EXPECT_EQ(script.Ask("GET_ANALYZERS"), "Async Serial, 1\n" + name + ", 2\nACK");
    const fs::path frames = ScratchFolder() / "frames.csv";
    ASSERT_EQ(script.Ask("EXPORT_ANALYZER,1," + frames.string()), "ACK");
    EXPECT_GT(std::ranges::count(ReadWholeFile(frames), '\n'), 10);

    if (fault == std::string("DecodeSpins")) {
        // The second capture left the first one's decode running, and says so; its own copy is not run.
        const QString box = desktop.WaitForActiveWindow("^Analyzer Error$");
        desktop.Xdotool({"key", "--window", box, "Return"});
    }
    desktop.RequestClose(window);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(QDir(Environment::Instance().GetErrorsPath()).entryList({"*.txt", "*.dmp"}).isEmpty());

    // Read once the program has ended, when all of it has been written.
    const std::string described = "Analyzer failure in \"" + name + "\" (" + file.string() + "): ";
    const std::string givenUp = described + "it did not stop when asked";
    if (fault == std::string("GetType"))
        EXPECT_THAT(ReadWholeFile(log), HasSubstr(described + "probe fault in GetType"));
    else if (fault == std::string("DecodeSpins"))
        EXPECT_THAT(ReadWholeFile(log), HasSubstr(givenUp));
    else
        EXPECT_THAT(ReadWholeFile(log), Not(HasSubstr(givenUp))) << "the cursor unwinds it";
}

INSTANTIATE_TEST_SUITE_P(EachProbe, PluginHangsTest, testing::Values("GetType", "DecodeAsksCursor", "DecodeSpins"));

#ifdef __SANITIZE_ADDRESS__
// The sanitizer holds freed memory back, such as that of each exception that unwinds the decode.
constexpr bool kJudgesMemory = false;
#else
constexpr bool kJudgesMemory = true;
#endif

// Once its run is told to stop, a decode's every call that adds results unwinds it, so one that swallows the stop and
// then adds results without end, never calling a cursor, is left behind holding no more than it had.
TEST(PluginLeftBehindTest, ADecodeThatSwallowsItsStopAndFloodsResultsLeavesTheMemoryFlat)
{
    KeepProbeInDeveloperFolder("DecodeFloods");
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Probe DecodeFloods", .mSettingsText = "input=0@1;", .mClientName = ""}});
    RunningProgram program;
    AutomationClient client(program.GetPort());
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.05"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    // It deletes the first capture, whose decode is told to stop, and given up on.
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    ASSERT_TRUE(program.LogShows("it did not stop when asked"));

    // The probe reports each million or so rounds of a frame and a marker; unwound or not, it goes on.
    const std::string report = "rounds of results calls since the stop";
    const std::size_t reportsBefore = program.CountInLog(report);
    const long before = program.AnonymousKilobytes();
    constexpr std::size_t kReports = 2;
    ASSERT_TRUE(Eventually([&] { return program.CountInLog(report) >= reportsBefore + kReports; }));
    const long after = program.AnonymousKilobytes();
    std::printf(
        "Anonymous memory while the decode left behind made %zu more reports of rounds: %ld KiB, then %ld KiB\n",
        kReports, before, after);
    // Added, the frames and markers of those rounds would take some 100 MB.
    if (kJudgesMemory) {
        EXPECT_LT(after - before, 32 * 1024);
    }
}

// A decode that the close of a tab leaves behind is told of as one that a capture leaves behind.
TEST(PluginLeftBehindTest, ClosingTheTabOfALoadedSessionWhoseDecodeSpinsSaysSo)
{
    const fs::path file = KeepProbeInDeveloperFolder("DecodeSpins");
    const std::uint16_t port = EnableAutomationServer();
    Settings& settings = Settings::GetInstance();
    settings.SetAllowInternetAccess(false);
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Probe DecodeSpins", .mSettingsText = "input=0@1;", .mClientName = ""}});
    settings.Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const std::string& log = running.mLog;
    const QString& window = running.mWindow;

    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,0.05") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
    const fs::path saved = ScratchFolder() / "spinning.vorskdata";
    ASSERT_EQ(script.Ask("SAVE_TO_FILE," + saved.string()), "ACK");
    ASSERT_EQ(script.Ask("LOAD_FROM_FILE," + saved.string()), "ACK");

    // The loaded tab's menu, at the foot of the window beside the capture tab, and its first entry, "Close".
    const QRect frame = desktop.GetGeometry(window);
    desktop.Mouse(frame.bottomLeft() + QPoint(312, -24), {"click", "1"});
    desktop.Xdotool({"key", "Down", "Return"});
    const auto closing = std::chrono::steady_clock::now();
    ASSERT_EQ(script.Ask("GET_ANALYZERS"), "Probe DecodeSpins, 1\nACK");
    std::printf("A query sent as the tab was closed was answered after %.1f s\n",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - closing).count());

    const QString box = desktop.WaitForActiveWindow("^Analyzer Error$");
    desktop.Xdotool({"key", "--window", box, "Return"});
    desktop.RequestClose(window);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_THAT(ReadWholeFile(log), HasSubstr("Analyzer failure in \"Probe DecodeSpins\" (" + file.string() +
                                              "): it did not stop when asked"));
}

// Once an export is given up on, every write of its job unwinds it, so one that swallows its cancel and writes on adds
// nothing more to the file that it was writing, which has no name yet and is only ever thrown away.
TEST(PluginLeftBehindTest, AnExportThatSwallowsItsCancelAndWritesOnAddsNothingToTheDisk)
{
    KeepProbeInDeveloperFolder("ExportFloods");
    const std::uint16_t port = EnableAutomationServer();
    Settings& settings = Settings::GetInstance();
    settings.SetAllowInternetAccess(false);
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Probe ExportFloods", .mSettingsText = "input=0@1;", .mClientName = ""}});
    settings.Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const int pid = static_cast<int>(program.processId());
    const auto reportsInLog = [&] {
        const std::string log = ReadWholeFile(running.mLog);
        const std::string report = "rounds of writes";
        std::size_t count = 0;
        for (std::size_t at = log.find(report); at != std::string::npos; at = log.find(report, at + report.size()))
            ++count;
        return count;
    };

    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,0.05") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
    const fs::path folder = ScratchFolder() / "exports";
    fs::create_directory(folder);
    const fs::path path = folder / "floods.csv";
    WriteWholeFile(path, "earlier\n");
    script.Send("EXPORT_ANALYZER,1," + path.string() + '\0');
    const QString progress = desktop.WaitForActiveWindow("^Export Progress$");
    ASSERT_TRUE(Eventually([&] { return BytesOpenIn(folder, pid) > (1u << 20); }));

    desktop.Xdotool({"key", "--window", progress, "Escape"});
    EXPECT_EQ(script.Receive(), "NAK");
    const QString box = desktop.WaitForActiveWindow("^Analyzer Error$");
    const std::uintmax_t before = BytesOpenIn(folder, pid);
    const std::size_t reportsBefore = reportsInLog();
    // Some 500 rounds, which would have written 32 MiB.
    ASSERT_TRUE(Eventually([&] { return reportsInLog() >= reportsBefore + 2; }));
    const std::uintmax_t after = BytesOpenIn(folder, pid);
    std::printf("Bytes of the export's file while the export left behind wrote on: %ju, then %ju\n", before, after);
    EXPECT_EQ(after, before);
    EXPECT_GT(after, 0u) << "the file that it wrote before the cancel is still open";
    EXPECT_EQ(ReadWholeFile(path), "earlier\n");

    desktop.Xdotool({"key", "--window", box, "Return"});
    desktop.RequestClose(running.mWindow);
    ASSERT_TRUE(program.state() == QProcess::NotRunning || program.waitForFinished(120'000));
    EXPECT_EQ(program.exitCode(), 0);
}

} // namespace
