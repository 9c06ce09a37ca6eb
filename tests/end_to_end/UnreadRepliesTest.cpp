// Clients that send on and never read: what the program holds for them stays bounded, and nothing that it read is lost.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iostream>
#include <stdexcept>

namespace {

using namespace std::string_literals;

constexpr const char* kHeldBack = "is not read until the client takes its replies";
constexpr long kMostGrowthKilobytes = 64 * 1024;
#ifdef __SANITIZE_ADDRESS__
// The sanitizer holds freed memory back.
constexpr bool kJudgesMemory = false;
#else
constexpr bool kJudgesMemory = true;
#endif
constexpr std::size_t kMostMoreOpenFiles = 64;
// How long a client may find nothing to send before it looks whether the program is holding it back.
constexpr int kQuietMilliseconds = 500;
// Only a fault keeps a reply waiting this long.
constexpr int kPatienceMilliseconds = 120'000;

long AnonymousKilobytes(const RunningProgram& program)
{
    std::ifstream status("/proc/" + std::to_string(program.GetProcessId()) + "/status");
    for (std::string word; status >> word;) {
        if (word == "RssAnon:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    }
    return 0;
}

// A client that sends what the system takes at once, and reads only when told to.
class RawClient {
public:
    explicit RawClient(std::uint16_t port) : mSocket(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        // What the system would hold for it unread is not the program's.
        constexpr int kReceiveBuffer = 64 * 1024;
        setsockopt(mSocket, SOL_SOCKET, SO_RCVBUF, &kReceiveBuffer, sizeof kReceiveBuffer);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (connect(mSocket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            throw std::runtime_error("nobody listens");
    }
    ~RawClient() { close(mSocket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    // Sends until the system takes no more for a while and `done` holds; returns how many bytes went.
    std::size_t SendUntil(std::string_view bytes, const std::function<bool()>& done)
    {
        constexpr int kMostQuietTimes = 240;
        std::size_t sent = 0;
        for (int quiet = 0; sent < bytes.size() && quiet < kMostQuietTimes;) {
            if (!IsReady(POLLOUT, kQuietMilliseconds)) {
                if (done())
                    break;
                ++quiet;
                continue;
            }
            const ssize_t count = send(mSocket, bytes.data() + sent, bytes.size() - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (count > 0)
                sent += static_cast<std::size_t>(count);
        }
        return sent;
    }
    std::size_t Send(std::string_view bytes)
    {
        return SendUntil(bytes, [] { return true; });
    }

    // Exactly this many bytes, or fewer if the connection ends first.
    std::string Receive(std::size_t size)
    {
        std::string received(size, '\0');
        std::size_t filled = 0;
        while (filled < size && IsReady(POLLIN, kPatienceMilliseconds)) {
            const ssize_t count = recv(mSocket, received.data() + filled, size - filled, MSG_DONTWAIT);
            if (count <= 0)
                break;
            filled += static_cast<std::size_t>(count);
        }
        received.resize(filled);
        return received;
    }

private:
    bool IsReady(short event, int milliseconds) const
    {
        pollfd wanted{.fd = mSocket, .events = event, .revents = 0};
        return poll(&wanted, 1, milliseconds) == 1 && (wanted.revents & event) != 0;
    }

    const int mSocket;
};

std::string Repeated(const std::string& text, std::size_t times)
{
    std::string all;
    all.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        all += text;
    return all;
}

} // namespace

TEST(UnreadReplies, AClientThatNeverReadsIsHeldBackAndThenAnsweredInFull)
{
    RunningProgram program;
    const std::string command = "GET_SAMPLE_RATE\0"s;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_SAMPLE_RATE");
    RawClient flooding(program.GetPort());
    const long before = AnonymousKilobytes(program);

    // Unheld, 200 MiB of replies.
    const auto heldBack = [&] { return program.CountInLog(kHeldBack) > 0; };
    const std::size_t sent = flooding.SendUntil(Repeated(command, (200 << 20) / reply.size()), heldBack);
    ASSERT_TRUE(heldBack()) << program.CountInLog("Received command") << " commands read";
    const long grown = AnonymousKilobytes(program) - before;
    std::cout << "Sent " << sent / 1024 << " KiB of commands before the program stopped reading; it grew by " << grown
              << " KiB" << std::endl;
    EXPECT_TRUE(!kJudgesMemory || grown <= kMostGrowthKilobytes);

    const std::size_t commands = sent / command.size();
    const std::string received = flooding.Receive(commands * reply.size());
    EXPECT_TRUE(received == Repeated(reply, commands)) << received.size() << " of " << commands * reply.size();
}

TEST(UnreadReplies, FilesSentBackAreHeldBackAndANewClientIsAnsweredMeanwhile)
{
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=1000000;", .mClientName = ""}});
    RunningProgram program;
    const std::string path = ScratchFolder() / "frames.csv";
    ASSERT_EQ(AutomationClient(program.GetPort()).Ask("CAPTURE"), "ACK");
    RawClient flooding(program.GetPort());
    const auto heldBack = [&] { return program.CountInLog(kHeldBack) > 0; };
    const std::size_t filesBefore = program.GetOpenFiles().size();

    // One at a time, as each export would otherwise find the one before still at work and be refused.
    const std::string command = "EXPORT_ANALYZER,1," + path + ",send\0"s;
    const std::size_t answeredBefore = program.CountInLog("Success");
    constexpr std::size_t kExports = 1100;
    std::size_t sent = 0;
    for (; sent < kExports && !heldBack(); ++sent) {
        ASSERT_EQ(flooding.Send(command), command.size());
        ASSERT_TRUE(Eventually([&] { return program.CountInLog("Success") > answeredBefore + sent || heldBack(); }));
    }
    ASSERT_EQ(flooding.Send(Repeated(command, kExports - sent)), command.size() * (kExports - sent));
    // The hold is logged just after the answer that brought it, so the last command sent may have come after it. That
    // one is read only once the client reads, when its reply goes to the newest connection, which by then has gone.
    const std::size_t answered = program.CountInLog("Success") - answeredBefore;
    const std::size_t moreFiles = program.GetOpenFiles().size() - filesBefore;
    std::cout << "Held back after " << answered << " exports, with " << moreFiles << " more open files" << std::endl;
    EXPECT_LE(moreFiles, kMostMoreOpenFiles);

    EXPECT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    const std::string whole = ReadWholeFile(path) + "ACK";
    EXPECT_TRUE(flooding.Receive(whole.size() * answered) == Repeated(whole, answered));
}
