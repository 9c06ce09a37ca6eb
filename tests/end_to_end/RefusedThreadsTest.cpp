#include "SystemThreadRefusal.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <QCoreApplication>
#include <QProcess>
#include <gmock/gmock.h>

#include <filesystem>
#include <optional>

using testing::HasSubstr;

namespace {

constexpr const char* kNoRoom = "the computer is short of memory or processes (Resource temporarily unavailable). "
                                "Close some programs, then try again.";

// The real program, whose threads the system refuses while a file of the test's exists.
class ProgramShortOfThreads {
public:
    explicit ProgramShortOfThreads(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment())
    {
        WriteWholeFile(mControlFile, "");
        environment.insert("LD_PRELOAD", QCoreApplication::applicationDirPath() + "/libvorsk_thread_refusal.so");
        environment.insert(kRefuseThreadsWhileVariable, QString::fromStdString(mControlFile));
        // The sanitizers' runtime would otherwise insist on coming first.
        environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") + ":verify_asan_link_order=0");
        mProcess.setProcessEnvironment(environment);
        mProcess.setStandardOutputFile(QString::fromStdString(mLogPath));
        mProcess.start(QCoreApplication::applicationDirPath() + "/vorsk", {});
    }

    ~ProgramShortOfThreads()
    {
        mProcess.kill();
        mProcess.waitForFinished(-1);
    }

    void AllowThreads() { std::filesystem::remove(mControlFile); }
    void RefuseThreads() { WriteWholeFile(mControlFile, ""); }

    bool LogShows(const std::string& text)
    {
        return Eventually([&] { return Log().find(text) != std::string::npos || HasEnded(); }) &&
               Log().find(text) != std::string::npos;
    }
    std::string Log() const { return ReadWholeFile(mLogPath); }
    bool HasEnded() { return mProcess.state() == QProcess::NotRunning || mProcess.waitForFinished(1); }

    QProcess mProcess;

private:
    const std::filesystem::path mControlFile = ScratchFolder() / "refuse-threads";
    const std::filesystem::path mLogPath = ScratchFolder() / "program.log";
};

// Qt's own threads, once refused, would hang it for good: off-screen in its first picture conversion, under X11 in
// showing the window. It waits a few seconds for room, then ends.
class NoRoomForThreads : public testing::TestWithParam<bool> {};

TEST_P(NoRoomForThreads, AStartEndsWithinSecondsSayingWhy)
{
    std::optional<VirtualDesktop> desktop;
    if (GetParam())
        desktop.emplace();
    ProgramShortOfThreads program(desktop ? desktop->GetEnvironment() : QProcessEnvironment::systemEnvironment());

    ASSERT_TRUE(Eventually([&] { return program.HasEnded(); })) << program.Log();
    EXPECT_EQ(program.mProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.mProcess.exitCode(), 1);
    EXPECT_THAT(program.mProcess.readAllStandardError().toStdString(), HasSubstr(kNoRoom));
    EXPECT_THAT(program.Log(), HasSubstr(kNoRoom));
}

INSTANTIATE_TEST_SUITE_P(OffScreenAndOnX11, NoRoomForThreads, testing::Bool(),
                         [](const auto& info) { return info.param ? "X11" : "OffScreen"; });

// A refusal that passes within the wait only delays the start; one that comes later fails only the work that wanted a
// thread, and nothing of Qt's.
TEST(RefusedThreads, AProgramThatWaitedForRoomRunsAndOutlastsALaterRefusal)
{
    const std::uint16_t port = EnableAutomationServer();
    Settings::GetInstance().SetAllowInternetAccess(false);
    Settings::GetInstance().Save();
    ProgramShortOfThreads program;
    ASSERT_TRUE(program.LogShows("The log is written without a thread of its own.")) << program.Log();
    program.AllowThreads();
    ASSERT_TRUE(program.LogShows("First device connected.")) << program.Log();

    AutomationClient client(port);
    program.RefuseThreads();
    EXPECT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
    EXPECT_THAT(client.Ask("GET_NUM_SAMPLES"), HasSubstr("ACK"));
    program.AllowThreads();
    EXPECT_EQ(client.Ask("CAPTURE"), "ACK");
    EXPECT_FALSE(program.HasEnded()) << program.Log();
}

} // namespace
