#include "support/Goals.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::string_literals;

const std::string kCommand = "GET_SAMPLE_RATE\0"s;
constexpr int kCommands = 100'000;
// Commands under way at a time: the client sends more as replies come.
constexpr int kInFlight = 1000;
constexpr int kStep = 250;
// What docs/automation.md says that all clients together may make the program hold, and how much more each client may
// add.
constexpr double kCrowdBoundMiB = 48;
constexpr double kCrowdBoundPerClientMiB = 3.0 / 16;
// A client that the program never holds back stops sending after this long.
constexpr auto kLongestFlood = std::chrono::seconds(10);

// The commands per second of one client that keeps sending ahead and reads every reply.
double QueriesPerSecond(std::uint16_t port, std::size_t replySize)
{
    RawClient client(port);
    const std::string step = Repeated(kCommand, kStep);
    const auto work = [&] {
        for (int sent = 0; sent < kInFlight; sent += kStep)
            client.Send(step);
        for (int answered = 0; answered < kCommands; answered += kStep) {
            if (client.Receive(replySize * kStep).size() != replySize * kStep)
                throw std::runtime_error("the replies broke off");
            if (answered + kInFlight < kCommands)
                client.Send(step);
        }
    };
    return kCommands / BestSeconds(work);
}

// The plain reference: a server that answers each command with the same bytes at once, on a thread of its own.
class PlainServer {
public:
    explicit PlainServer(std::string reply) : mReply(std::move(reply)), mListener(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (bind(mListener, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(mListener, 1) != 0 ||
            getsockname(mListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            throw std::runtime_error("the plain server cannot listen");
        mPort = ntohs(address.sin_port);
        mThread = std::jthread([this] { Serve(); });
    }
    ~PlainServer()
    {
        shutdown(mListener, SHUT_RDWR);
        close(mListener);
    }

    std::uint16_t Port() const { return mPort; }

private:
    void Serve()
    {
        const int connection = accept(mListener, nullptr, nullptr);
        char block[64 * 1024];
        std::string replies;
        for (ssize_t count; (count = recv(connection, block, sizeof block, 0)) > 0;) {
            replies.clear();
            for (ssize_t i = 0; i < count; ++i) {
                if (block[i] == '\0')
                    replies += mReply;
            }
            if (send(connection, replies.data(), replies.size(), MSG_NOSIGNAL) < 0)
                break;
        }
        close(connection);
    }

    const std::string mReply;
    const int mListener;
    std::uint16_t mPort = 0;
    std::jthread mThread;
};

} // namespace

VORSK_BENCHMARK(PipelinedQueries)
{
    RunningProgram program;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_SAMPLE_RATE");

    double plain = 0;
    {
        const PlainServer server(reply);
        plain = QueriesPerSecond(server.Port(), reply.size());
    }
    const double alone = QueriesPerSecond(program.GetPort(), reply.size());

    // Held back: their replies wait on the newest of them, which never reads.
    std::vector<std::unique_ptr<RawClient>> flooders;
    for (int i = 0; i < 20; ++i)
        flooders.push_back(std::make_unique<RawClient>(program.GetPort()));
    FloodUntil(flooders, Repeated("GET_NUM_SAMPLES\0"s, 4096), BecomesIdle(program));
    const double beside = QueriesPerSecond(program.GetPort(), reply.size());

    ReportFigure("pipelined queries of one client", alone, "/s");
    ReportFigure("the same beside 20 held-back clients", beside, "/s");
    // Each command is logged twice and goes through the event loop; before the clients' budget and turns came, the
    // program reached between 0.0026 and 0.0039 of the plain server on the same machine, and on sockets of the
    // system's own, without Qt's buffers, between 0.0046 and 0.0050.
    ReportAtLeast("pipelined queries against a plain server", alone / plain, 0.002, "x");
    ReportAtLeast("beside 20 held-back clients against alone", beside / alone, 0.7, "x");
}

// Never-reading clients that come one after another, each the newest when it sends queries until the program stops
// reading it: what the program holds for all of them against the bound that the guide gives.
VORSK_BENCHMARK(NeverReadingCrowd)
{
    RunningProgram program;
    AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES");
    const long before = program.AnonymousKilobytes();
    const std::string queries = Repeated("GET_NUM_SAMPLES\0"s, 4096);
    std::vector<std::unique_ptr<RawClient>> crowd;
    double mostOfBound = 0;
    for (const std::size_t count : {1, 10, 50, 100}) {
        while (crowd.size() < count) {
            std::vector<std::unique_ptr<RawClient>> newest;
            newest.push_back(std::make_unique<RawClient>(program.GetPort()));
            const auto end = std::chrono::steady_clock::now() + kLongestFlood;
            FloodUntil(newest, queries, [idle = BecomesIdle(program), &end]() mutable {
                return idle() || std::chrono::steady_clock::now() > end;
            });
            crowd.push_back(std::move(newest.front()));
        }
        const double held = static_cast<double>(program.AnonymousKilobytes() - before) / 1024;
        const double bound = kCrowdBoundMiB + static_cast<double>(count) * kCrowdBoundPerClientMiB;
        mostOfBound = std::max(mostOfBound, held / bound);
        ReportFigure("held for " + std::to_string(count) + " never-reading clients", held, "MiB");
    }
    ReportAtMost("never-reading crowds against the guide's bound", mostOfBound, 1, "x");
}
