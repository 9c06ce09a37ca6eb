// The program run as an ordinary user, with its standard output a pipe that root made for itself and that nobody reads,
// as a launcher or a service manager may leave it: the program cannot open the pipe afresh, only write to the
// descriptor that it was given, and that write blocks. A cancel ends a save or an export to it at once, that wait is
// never blamed on a plug-in, and the program ends when asked.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/ReadWhatWaits.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::EndsWith;
using Clock = std::chrono::steady_clock;

constexpr uid_t kOrdinaryUser = 65534;

// The private home, with all that the test has put there so far, so that the program may keep its settings and data
// there as that user.
void GiveHomeTo(uid_t user)
{
    const fs::path home = std::getenv("HOME");
    bool isGiven = lchown(home.c_str(), user, user) == 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(home))
        isGiven = lchown(entry.path().c_str(), user, user) == 0 && isGiven;
    if (!isGiven)
        throw std::runtime_error("the home could not be given to the user");
}

// A named pipe of root's, which only root may open, with the smallest buffer that the system allows, so that the log
// fills it soon. The test keeps it open for reading, and reads it only to see what the program wrote.
class RootsUnreadPipe {
public:
    RootsUnreadPipe() : mPath(ScratchFolder() / "output.pipe")
    {
        if (mkfifo(mPath.c_str(), 0600) != 0 || (mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK)) < 0)
            throw std::runtime_error("no pipe");
        fcntl(mReader, F_SETPIPE_SZ, 4096);
    }
    ~RootsUnreadPipe() { close(mReader); }
    RootsUnreadPipe(const RootsUnreadPipe&) = delete;
    RootsUnreadPipe& operator=(const RootsUnreadPipe&) = delete;

    std::string Take() const { return ReadWhatWaits(mReader); }

    const std::string mPath;

private:
    int mReader = -1;
};

// Whether a thread of the process with that name waits in write() now.
bool WaitsInWrite(qint64 process, const std::string& threadName)
{
    for (const fs::directory_entry& task : fs::directory_iterator("/proc/" + std::to_string(process) + "/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        std::getline(comm, name);
        long call = -1;
        std::ifstream(task.path() / "syscall") >> call;
        if (name == threadName && call == SYS_write)
            return true;
    }
    return false;
}

// The output mixes the log with the bytes of files, and is not printed.
bool Holds(const std::string& output, std::string_view text)
{
    return output.find(text) != std::string::npos;
}

void PrintSecondsSince(Clock::time_point start, const char* what)
{
    std::printf("%s %.2f s after the cancel\n", what, std::chrono::duration<double>(Clock::now() - start).count());
}

class BlockedStandardOutput : public testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0)
            GTEST_SKIP() << "only root can start the program as another user";
        mPort = EnableAutomationServer();
        Settings& settings = Settings::GetInstance();
        settings.SetAllowInternetAccess(false);
        settings.SetSavedAnalyzers(
            {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
        settings.Save();
        // Made first, so that the program may write there as well.
        ScratchFolder();
        GiveHomeTo(kOrdinaryUser);

        mOutput = std::make_unique<RootsUnreadPipe>();
        // What the program will find: as that user, its output cannot be opened afresh.
        int openError = 0;
        RunAsUser(kOrdinaryUser, {kOrdinaryUser}, [&] {
            const int file = open(mOutput->mPath.c_str(), O_WRONLY | O_NONBLOCK);
            openError = file < 0 ? errno : 0;
            if (file >= 0)
                close(file);
        });
        ASSERT_EQ(openError, EACCES) << "the user could open the pipe afresh";
        mRunning = std::make_unique<ProgramOnDesktop>([this](QProcess& process) {
            process.setProcessChannelMode(QProcess::SeparateChannels);
            process.setStandardOutputFile(QString::fromStdString(mOutput->mPath));
            process.setStandardErrorFile(QString::fromStdString(ScratchFolder() / "program.errors"));
            process.setChildProcessModifier([] { BecomeUserForGood(kOrdinaryUser, kOrdinaryUser); });
        });
        struct stat process {};
        ASSERT_EQ(stat(("/proc/" + std::to_string(ProcessId())).c_str(), &process), 0);
        ASSERT_EQ(process.st_uid, kOrdinaryUser);
        mScript = std::make_unique<AutomationClient>(mPort);
        ASSERT_TRUE(Eventually([&] { return mScript->Ask("SET_CAPTURE_SECONDS,0.2") == "ACK"; }));
        ASSERT_EQ(mScript->Ask("CAPTURE"), "ACK");
    }

    // What the program wrote to its standard error, such as a sanitizer's report.
    static std::string Errors() { return ReadWholeFile(ScratchFolder() / "program.errors"); }

    const VirtualDesktop& Desktop() const { return mRunning->mDesktop; }
    qint64 ProcessId() const { return mRunning->mProgram.processId(); }

    // Asks the program to end, reading its output until it has; the exit code, or -1 when it ended otherwise.
    int End(std::string& output)
    {
        QProcess& program = mRunning->mProgram;
        program.terminate();
        const bool isEnded = Eventually([&] {
            output += mOutput->Take();
            return program.state() == QProcess::NotRunning || program.waitForFinished(20);
        });
        output += mOutput->Take();
        return isEnded && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1;
    }

    std::uint16_t mPort = 0;
    std::unique_ptr<RootsUnreadPipe> mOutput;
    std::unique_ptr<ProgramOnDesktop> mRunning;
    std::unique_ptr<AutomationClient> mScript;
};

// The export's own write is interrupted, so the export ends as cancelled rather than being given up on, and the
// analyzer is not held back from the next capture.
TEST_F(BlockedStandardOutput, AnExportToItIsCancelledAtOnceAndItsAnalyzerRunsOnTheNextCapture)
{
    mScript->Send("EXPORT_ANALYZER,1,/dev/stdout\0"s);
    const QString progress = Desktop().WaitForActiveWindow("^Export Progress$");
    ASSERT_TRUE(Eventually([&] { return WaitsInWrite(ProcessId(), "AnalyzerExport"); }));
    const Clock::time_point cancelled = Clock::now();
    Desktop().Xdotool({"key", "--window", progress, "Escape"});
    EXPECT_EQ(mScript->Receive(), "NAK");
    PrintSecondsSince(cancelled, "The export was answered");

    // A plug-in that was given up on would be held back from this capture, and said to be in a box.
    ASSERT_EQ(mScript->Ask("CAPTURE"), "ACK");
    const fs::path frames = ScratchFolder() / "frames.csv";
    EXPECT_EQ(mScript->Ask("EXPORT_ANALYZER,1," + frames.string()), "ACK");
    EXPECT_GT(std::ranges::count(ReadWholeFile(frames), '\n'), 10);
    EXPECT_FALSE(Desktop().HasWindow("^Analyzer Error$"));

    std::string output;
    EXPECT_EQ(End(output), 0) << Errors();
    EXPECT_TRUE(Holds(output, "Received command")) << "the log reached the pipe";
    EXPECT_FALSE(Holds(output, "log lines were dropped")) << "the log is whole";
    EXPECT_FALSE(Holds(output, "did not stop when asked"));
}

// The save waits on a thread of its own: another client is answered meanwhile, a cancel ends the save at once, and a
// request to end the program is heeded while a save waits.
TEST_F(BlockedStandardOutput, ASaveToItHoldsUpNobodyIsCancelledAtOnceAndTheProgramEndsWhenAsked)
{
    mScript->Send("SAVE_TO_FILE,/dev/stdout\0"s);
    const QString progress = Desktop().WaitForActiveWindow("^Save Progress$");
    ASSERT_TRUE(Eventually([&] { return WaitsInWrite(ProcessId(), "SessionFileSave"); }));
    AutomationClient other(mPort);
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    const Clock::time_point cancelled = Clock::now();
    Desktop().Xdotool({"key", "--window", progress, "Escape"});
    // The reply goes to the newest client.
    EXPECT_EQ(other.Receive(), "NAK");
    PrintSecondsSince(cancelled, "The save was answered");

    other.Send("SAVE_TO_FILE,/dev/stdout\0"s);
    Desktop().WaitForActiveWindow("^Save Progress$");
    ASSERT_TRUE(Eventually([&] { return WaitsInWrite(ProcessId(), "SessionFileSave"); }));
    std::string output;
    EXPECT_EQ(End(output), 0) << Errors();
    EXPECT_TRUE(Holds(output, "Data save2")) << "the saves wrote to the pipe";
}

} // namespace
