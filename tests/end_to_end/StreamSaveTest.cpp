// Saves and exports to streams: one that takes nothing holds up neither the window nor the server, can be cancelled
// and does not keep the program from ending; a stream gets the file under the name given, with no ending added.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ReadWhatWaits.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string_view>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::EndsWith;

// What the start of each kind of file holds; the files are binary, and not printed.
constexpr std::string_view kSessionFileStart = "Data save2";
constexpr std::string_view kMatlabFileStart = "digital_sample_rate_hz";

bool BeginsWith(const std::string& bytes, std::string_view start)
{
    return bytes.substr(0, 64).find(start) != std::string::npos;
}

// A named pipe that the test has open for reading and never reads, with the smallest buffer that the system allows,
// so that a file of a few pages fills it.
class UnreadPipe {
public:
    UnreadPipe() : mPath(ScratchFolder() / "unread.pipe")
    {
        if (mkfifo(mPath.c_str(), 0600) != 0 || (mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK)) < 0)
            throw std::runtime_error("no pipe");
        fcntl(mReader, F_SETPIPE_SZ, 4096);
    }
    ~UnreadPipe() { close(mReader); }
    UnreadPipe(const UnreadPipe&) = delete;
    UnreadPipe& operator=(const UnreadPipe&) = delete;

    bool IsFull() const
    {
        int waiting = 0;
        return ioctl(mReader, FIONREAD, &waiting) == 0 && waiting >= fcntl(mReader, F_GETPIPE_SZ);
    }
    // Reads what it holds now.
    std::string Take() const { return ReadWhatWaits(mReader); }

    const std::string mPath;

private:
    int mReader = -1;
};

// A named pipe whose reader takes everything until the writer closes.
class ReadPipe {
public:
    explicit ReadPipe(const fs::path& path) : mPath(path)
    {
        if (mkfifo(mPath.c_str(), 0600) != 0 || (mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK)) < 0)
            throw std::runtime_error("no pipe");
        mThread = std::thread([this] {
            char block[65536];
            // A writer's close is seen only once a writer has come.
            while (!mIsDone) {
                const ssize_t size = read(mReader, block, sizeof block);
                if (size > 0)
                    mTaken.append(block, static_cast<std::size_t>(size));
                else if (size == 0 && !mTaken.empty())
                    break;
                else
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            mHasEnded = true;
        });
    }
    ~ReadPipe()
    {
        mIsDone = true;
        mThread.join();
        close(mReader);
    }

    // Once the writer has closed.
    std::string Wait()
    {
        EXPECT_TRUE(Eventually([this] { return mHasEnded.load(); }));
        return mTaken;
    }

    const fs::path mPath;

private:
    int mReader = -1;
    std::string mTaken;
    std::atomic<bool> mIsDone = false;
    std::atomic<bool> mHasEnded = false;
    std::thread mThread;
};

// A capture of the demonstration device, long enough that its session file fills a pipe's buffer many times.
void Capture(AutomationClient& script)
{
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,0.5") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
}

// The program makes its pipe for the system's requests to end before any other.
std::string FirstPipeOf(const RunningProgram& program)
{
    for (int descriptor = 3;; ++descriptor) {
        const fs::path name = "/proc/" + std::to_string(program.GetProcessId()) + "/fd/" + std::to_string(descriptor);
        std::error_code closed;
        if (fs::read_symlink(name, closed).string().starts_with("pipe:"))
            return "/proc/self/fd/" + std::to_string(descriptor);
    }
}

} // namespace

// The save waits on the pipe on a thread of its own: another client is answered, and the first request to end is
// heeded at once.
TEST(StreamSaveTest, ASaveToAPipeThatIsNeverReadHoldsUpNobodyAndTheProgramEndsWhenAsked)
{
    RunningProgram program;
    AutomationClient script(program.GetPort());
    Capture(script);
    const UnreadPipe pipe;
    script.Send("SAVE_TO_FILE," + pipe.mPath + "\0"s);
    ASSERT_TRUE(Eventually([&] { return pipe.IsFull(); }));

    AutomationClient other(program.GetPort());
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    EXPECT_EQ(program.EndBy(SIGTERM), 0);
}

// Standard output is a pipe that the test reads only when it looks at the log: the save to it waits without holding up
// the server, and once the pipe is read the whole file arrives and the save is answered.
TEST(StreamSaveTest, ASaveToAStandardOutputThatIsNotReadWaitsForItsReaderWithoutHoldingUpTheServer)
{
    RunningProgram program({}, {}, RunningProgram::Output::Pipe);
    AutomationClient script(program.GetPort());
    Capture(script);
    script.Send("SAVE_TO_FILE,/dev/stdout\0"s);
    ASSERT_TRUE(Eventually(BecomesIdle(program)));

    AutomationClient other(program.GetPort());
    const std::string rate = other.Ask("GET_SAMPLE_RATE");
    EXPECT_THAT(rate, EndsWith("\nACK"));
    // From here the log is read, on a thread of its own while the newest client waits for the save's reply.
    std::atomic<bool> isAnswered = false;
    std::thread reading([&] {
        while (!isAnswered) {
            program.Log();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    EXPECT_EQ(other.Receive(), "ACK");
    isAnswered = true;
    reading.join();
    EXPECT_NE(program.Log().find(kSessionFileStart), std::string::npos);
    EXPECT_EQ(program.EndBy(SIGTERM), 0);
}

// Neither the export nor the window adds an ending to a stream's name, which would make a file beside it.
TEST(StreamSaveTest, AMatlabExportToAStreamGoesToTheStreamUnderTheNameGiven)
{
    const fs::path stderrFile = ScratchFolder() / "program.errors";
    RunningProgram program({}, {}, RunningProgram::Output::Pipe);
    AutomationClient script(program.GetPort());
    Capture(script);

    ReadPipe pipe(ScratchFolder() / "matlab");
    EXPECT_EQ(script.Ask("EXPORT_ALL_MATLAB," + pipe.mPath.string()), "ACK");
    EXPECT_TRUE(BeginsWith(pipe.Wait(), kMatlabFileStart));
    EXPECT_FALSE(fs::exists(pipe.mPath.string() + ".mat"));

    EXPECT_EQ(script.Ask("EXPORT_ALL_MATLAB,/dev/stderr"), "ACK");
    EXPECT_NE(ReadWholeFile(stderrFile).find(kMatlabFileStart), std::string::npos);
    EXPECT_FALSE(fs::exists("/dev/stderr.mat"));
    fs::remove("/dev/stderr.mat");
}

// In the window: a save to a pipe that nobody reads shows its progress, Escape cancels it and the client is told, and
// so does Cancel for a save from the menu under the pipe's own name. Meanwhile queries are answered.
TEST(StreamSaveTest, ASaveToAPipeShowsItsProgressAndIsCancelledFromTheWindow)
{
    const std::uint16_t port = EnableAutomationServer();
    Settings::GetInstance().SetAllowInternetAccess(false);
    Settings::GetInstance().Save();
    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    AutomationClient script(port);
    Capture(script);
    UnreadPipe pipe;

    script.Send("SAVE_TO_FILE," + pipe.mPath + "\0"s);
    desktop.WaitForActiveWindow("^Save Progress$");
    ASSERT_TRUE(Eventually([&] { return pipe.IsFull(); }));
    AutomationClient other(port);
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    desktop.Xdotool({"key", "Escape"});
    EXPECT_EQ(other.Receive(), "NAK");
    EXPECT_TRUE(BeginsWith(pipe.Take(), kSessionFileStart));

    // The menu's save: the name of an existing pipe is kept as it is, and the question whether to replace it is yes.
    desktop.WaitForActiveWindow("^Brelix Vorsk");
    desktop.Xdotool({"key", "ctrl+s"});
    const QString fileDialog = desktop.WaitForActiveWindow("^Save Vorsk Settings & Data$");
    desktop.Xdotool({"type", "--delay", "1", QString::fromStdString(pipe.mPath)});
    desktop.Xdotool({"key", "Return"});
    // The question has the file dialog's title.
    ASSERT_TRUE(Eventually([&] { return desktop.WaitForActiveWindow("^Save Vorsk Settings & Data$") != fileDialog; }));
    desktop.Xdotool({"key", "alt+y"});
    desktop.WaitForActiveWindow("^Save Progress$");
    ASSERT_TRUE(Eventually([&] { return pipe.IsFull(); }));
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    desktop.Xdotool({"key", "Escape"});
    EXPECT_TRUE(BeginsWith(pipe.Take(), kSessionFileStart));
    EXPECT_FALSE(fs::exists(pipe.mPath + ".vorskdata"));
    ASSERT_TRUE(Eventually([&] { return !desktop.HasWindow("^Save Progress$"); }));
    EXPECT_THAT(other.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));

    running.mProgram.terminate();
    EXPECT_TRUE(running.mProgram.waitForFinished(120'000));
    EXPECT_EQ(running.mProgram.exitCode(), 0);
}

// Bytes that a save puts into the pipe through which the system asks the program to end are no such request. Whether
// the save itself is refused or swallowed, the program goes on answering, and a real request still ends it.
TEST(StreamSaveTest, ASaveIntoTheProgramsOwnEndRequestPipeNeitherEndsNorHoldsTheProgram)
{
    RunningProgram program;
    AutomationClient script(program.GetPort());
    Capture(script);
    script.Ask("SAVE_TO_FILE," + FirstPipeOf(program));
    EXPECT_THAT(script.Ask("GET_SAMPLE_RATE"), EndsWith("\nACK"));
    EXPECT_EQ(program.CountInLog("Ending at the request"), 0u);
    EXPECT_EQ(program.EndBy(SIGTERM), 0);
}
