// Commands that a client sends without waiting for each reply run one after another, in the order in which they came,
// and their replies come in that order, however the network splits the bytes and whatever a command waits for.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::string_literals;
using namespace std::chrono_literals;

// The program reads a connection's bytes this much at a time.
constexpr std::size_t kReadBlockSize = 16 * 1024;
// Long enough for bytes sent after a long command to have reached the program while it still runs: with a wait that
// is too short, a test could pass where it should fail, but never the other way round.
constexpr auto kWhileItRuns = 200ms;
// What a client that sends on during a long command may make the program grow by: what it reads ahead, and the
// allocator's own pieces, but nothing like what the client sends.
constexpr long kMostGrowthKilobytes = 4 * 1024;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers hold freed memory back and keep memory of their own.
constexpr bool kJudgesFigures = false;
#else
constexpr bool kJudgesFigures = true;
#endif

// A named pipe that the program writes to as to a file. Nothing that it writes goes out until the test reads, so a
// command that writes there lasts as long as the test likes.
class HeldPipe {
public:
    explicit HeldPipe(std::string path) : mPath(std::move(path))
    {
        if (mkfifo(mPath.c_str(), 0600) != 0 || (mReader = open(mPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) < 0)
            throw std::runtime_error("no pipe at " + mPath);
    }
    ~HeldPipe()
    {
        close(mReader);
        std::filesystem::remove(mPath);
    }
    HeldPipe(const HeldPipe&) = delete;
    HeldPipe& operator=(const HeldPipe&) = delete;

    const std::string& Path() const { return mPath; }

    // All that the program writes, until it closes its end; throws if that takes longer than only a fault could.
    std::string ReadToEnd() const
    {
        std::string content;
        std::array<char, 64 * 1024> block{};
        for (const auto deadline = std::chrono::steady_clock::now() + 120s;
             std::chrono::steady_clock::now() < deadline;) {
            const ssize_t count = read(mReader, block.data(), block.size());
            if (count > 0)
                content.append(block.data(), static_cast<std::size_t>(count));
            else if (count == 0 && !content.empty())
                return content;
            else {
                pollfd waiting{.fd = mReader, .events = POLLIN, .revents = 0};
                poll(&waiting, 1, 100);
            }
        }
        throw std::runtime_error("the program never finished writing to " + mPath);
    }

private:
    const std::string mPath;
    int mReader = -1;
};

// Sends the bytes in pieces, cut where they are cut, with the delay between pieces; then says that no more come, and
// returns all that comes back until the program closes the connection. A pipe that a command writes to is read only
// once the command has been kept running for a while after the last piece.
std::string SendAndReceive(std::uint16_t port, const std::string& bytes, const std::vector<std::size_t>& cuts,
                           std::chrono::milliseconds delay, const HeldPipe* pipe = nullptr)
{
    RawClient client(port);
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        client.Send(std::string_view(bytes).substr(from, cut - from));
        from = cut;
        std::this_thread::sleep_for(delay);
    }
    client.Send(std::string_view(bytes).substr(from));
    client.ShutDownSending();
    if (pipe) {
        std::this_thread::sleep_for(kWhileItRuns);
        EXPECT_FALSE(pipe->ReadToEnd().empty());
    }
    return client.ReceiveToEnd();
}

std::string Joined(const std::vector<std::string>& commands)
{
    std::string bytes;
    for (const std::string& command : commands)
        bytes += command + '\0';
    return bytes;
}

// Where each command but the last ends.
std::vector<std::size_t> EachCommandCut(const std::vector<std::string>& commands)
{
    std::vector<std::size_t> cuts;
    std::size_t end = 0;
    for (std::size_t i = 0; i + 1 < commands.size(); ++i)
        cuts.push_back(end += commands[i].size() + 1);
    return cuts;
}

class PipelinedCommandsTest : public testing::Test {
protected:
    PipelinedCommandsTest()
    {
        Settings::GetInstance().SetSavedAnalyzers(
            {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
        mProgram.emplace();
        mClient.emplace(mProgram->GetPort());
        if (mClient->Ask("SET_CAPTURE_SECONDS,0.3") != "ACK" || mClient->Ask("CAPTURE") != "ACK")
            throw std::runtime_error("no capture to work on");
        mRate = mClient->Ask("GET_SAMPLE_RATE");
        mClient.reset();
    }

    std::uint16_t Port() const { return mProgram->GetPort(); }

    const std::string mFolder = ScratchFolder();
    std::optional<RunningProgram> mProgram;
    std::optional<AutomationClient> mClient;
    std::string mRate;
};

} // namespace

// The same bytes, split in every way that matters: the save and the query wait for the export, whose bytes fill most
// of the first block that the program reads, so that the save straddles the block's end.
TEST_F(PipelinedCommandsTest, EverySplitOfTheSameCommandsGetsTheSameRepliesInOrder)
{
    const std::string saved = mFolder + "/saved.vorskdata";
    const std::string pipePath = mFolder + "/samples.mat";
    const std::string exportWord = "EXPORT_ALL_MATLAB,";
    const std::string padding(kReadBlockSize - 8 - exportWord.size() - pipePath.size() - 1, ' ');
    const std::vector<std::string> commands = {exportWord + padding + pipePath, "SAVE_TO_FILE," + saved,
                                               "GET_SAMPLE_RATE"};
    const std::string bytes = Joined(commands);
    ASSERT_LT(commands[0].size() + 1, kReadBlockSize);
    ASSERT_GT(commands[0].size() + commands[1].size() + 2, kReadBlockSize);

    const struct {
        const char* name;
        std::vector<std::size_t> cuts;
        std::chrono::milliseconds delay;
    } splits[] = {
        {"in one send", {}, 0ms},
        {"each command on its own", EachCommandCut(commands), 0ms},
        {"the export, and 50 ms later the rest", {commands[0].size() + 1}, 50ms},
        {"each command on its own, 10 ms apart", EachCommandCut(commands), 10ms},
        {"each command on its own, 50 ms apart", EachCommandCut(commands), 50ms},
        {"the save cut at the end of the block, 10 ms apart", {kReadBlockSize}, 10ms},
        {"the export's NUL on its own, 0 ms apart", {commands[0].size(), commands[0].size() + 1}, 0ms},
    };
    for (const auto& [name, cuts, delay] : splits) {
        std::filesystem::remove(saved);
        const HeldPipe pipe(pipePath);
        EXPECT_EQ(SendAndReceive(Port(), bytes, cuts, delay, &pipe), "ACKACK" + mRate) << name;
        EXPECT_TRUE(std::filesystem::exists(saved)) << name;
    }
}

// Each command whose reply comes once its work has ended, followed by each kind of command: the one that follows runs
// only then, whatever it is, and its reply comes second.
TEST_F(PipelinedCommandsTest, EachLongCommandHoldsTheNextOneOfItsClientUntilItIsAnswered)
{
    const std::string pipePath = mFolder + "/held";
    const std::string loaded = mFolder + "/loaded.vorskdata";
    ASSERT_EQ(AutomationClient(Port()).Ask("SAVE_TO_FILE," + loaded), "ACK");
    const struct {
        std::string command;
        // The pipe's name, with the ending that the command takes; none where the work lasts by itself.
        std::string pipe;
    } longCommands[] = {
        {"CAPTURE", ""},
        {"CAPTURE_TO_FILE," + mFolder + "/captured.vorskdata", ""},
        {"SAVE_TO_FILE," + pipePath + ".vorskdata", pipePath + ".vorskdata"},
        {"EXPORT_ALL_MATLAB," + pipePath + ".mat", pipePath + ".mat"},
        {"EXPORT_ANALYZER,1," + pipePath + ".csv", pipePath + ".csv"},
        {"LOAD_FROM_FILE," + loaded, ""},
    };
    const std::string frames = mFolder + "/frames.csv";
    const struct {
        std::string command;
        std::string reply;
    } followers[] = {
        {"GET_SAMPLE_RATE", mRate},
        {"SET_CAPTURE_SECONDS,0.3", "ACK"},
        {"SAVE_TO_FILE," + mFolder + "/after.vorskdata", "ACK"},
        {"EXPORT_ALL_MATLAB," + mFolder + "/after.mat", "ACK"},
        {"LOAD_FROM_FILE," + loaded, "ACK"},
        {"EXPORT_ANALYZER,1," + frames + ",send", ""},
        {"GET_INPUTS", "NAK"},
    };
    for (const auto& [longCommand, pipePathOfIt] : longCommands) {
        for (const auto& [follower, reply] : followers) {
            const std::optional<HeldPipe> pipe =
                pipePathOfIt.empty() ? std::nullopt : std::make_optional<HeldPipe>(pipePathOfIt);
            const std::vector<std::string> commands = {longCommand, follower};
            const std::string received =
                SendAndReceive(Port(), Joined(commands), EachCommandCut(commands), 10ms, pipe ? &*pipe : nullptr);
            const std::string expected = "ACK" + (reply.empty() ? ReadWholeFile(frames) + "ACK" : reply);
            EXPECT_TRUE(received == expected) << longCommand << " then " << follower << ": " << received.substr(0, 100);
        }
    }
}

// Each export waits for the decode that the capture has started, and sends back what it wrote before the next begins.
TEST_F(PipelinedCommandsTest, ManyExportsThatSendBackSentTogetherRunInOrderAfterACapture)
{
    ASSERT_EQ(AutomationClient(Port()).Ask("SET_CAPTURE_SECONDS,2"), "ACK");
    const std::string frames = mFolder + "/frames.csv";
    constexpr int kExports = 15;
    std::vector<std::string> commands = {"CAPTURE_TO_FILE," + mFolder + "/captured.vorskdata"};
    for (int i = 0; i < kExports; ++i)
        commands.push_back("EXPORT_ANALYZER,1," + frames + ",send");
    const std::string received = SendAndReceive(Port(), Joined(commands), {}, 0ms);
    const std::string expected = "ACK" + Repeated(ReadWholeFile(frames) + "ACK", kExports);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << received.substr(0, 100);
}

// A client may close, or reset, the connection once it has sent its commands: what it sent during a long command
// still runs after it, though nobody gets the replies.
TEST_F(PipelinedCommandsTest, WhatAClientSentDuringALongCommandRunsAfterItThoughTheClientHasGone)
{
    const std::string saved = mFolder + "/saved.vorskdata";
    for (const bool resets : {false, true}) {
        std::filesystem::remove(saved);
        const HeldPipe pipe(mFolder + "/samples.mat");
        {
            RawClient client(Port());
            client.Send("EXPORT_ALL_MATLAB," + pipe.Path() + '\0');
            std::this_thread::sleep_for(10ms);
            client.Send("SAVE_TO_FILE," + saved + '\0');
            const linger abrupt{.l_onoff = 1, .l_linger = 0};
            if (resets)
                setsockopt(client.Descriptor(), SOL_SOCKET, SO_LINGER, &abrupt, sizeof abrupt);
        }
        std::this_thread::sleep_for(kWhileItRuns);
        EXPECT_FALSE(pipe.ReadToEnd().empty());
        EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(saved); })) << (resets ? "reset" : "closed");
        // The save's window closes a moment after its file is in place; until then a change is refused. The save's
        // reply, whose client has gone, goes to whichever connection is the newest then, and so may the reply to a
        // change asked just before: a question asked afresh until its own answer comes is answered once all that has
        // gone.
        EXPECT_TRUE(Eventually([&] { return AutomationClient(Port()).Ask("SET_CAPTURE_SECONDS,0.3") == "ACK"; }));
        EXPECT_TRUE(Eventually([&] { return AutomationClient(Port()).Ask("GET_SAMPLE_RATE") == mRate; }));
    }
}

// A client that sends on during a long command is read only a little way ahead: the rest waits in the network's
// buffers, however much it has to send, and all of it runs once the command has ended.
TEST_F(PipelinedCommandsTest, WhatAClientSendsDuringALongCommandWaitsUnreadAndRunsAfterIt)
{
    const HeldPipe pipe(mFolder + "/samples.mat");
    RawClient client(Port());
    client.Send("EXPORT_ALL_MATLAB," + pipe.Path() + '\0');
    const long before = mProgram->AnonymousKilobytes();
    const std::string query = "GET_SAMPLE_RATE\0"s;
    const std::string queries = Repeated(query, (64 << 20) / query.size());
    std::size_t sent = client.SendUntil(queries, [] { return true; });
    const long grown = mProgram->AnonymousKilobytes() - before;
    std::cout << "Sent " << sent / 1024 << " KiB during the export before the sends blocked; the program grew by "
              << grown << " KiB" << std::endl;
    EXPECT_LT(sent, queries.size());
    EXPECT_TRUE(!kJudgesFigures || grown <= kMostGrowthKilobytes);

    sent += client.Send(std::string_view(queries).substr(sent, (query.size() - sent % query.size()) % query.size()));
    client.ShutDownSending();
    EXPECT_FALSE(pipe.ReadToEnd().empty());
    const std::string expected = "ACK" + Repeated(mRate, sent / query.size());
    const std::string received = client.Receive(expected.size() + 1);
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << received.substr(0, 100);
}
