// Saves and exports to streams: a stream gets the file under the name given, with no ending added.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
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
constexpr std::string_view kMatlabFileStart = "digital_sample_rate_hz";

bool BeginsWith(const std::string& bytes, std::string_view start)
{
    return bytes.substr(0, 64).find(start) != std::string::npos;
}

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

} // namespace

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
