// Clients that send on and never read: what the program holds for them stays bounded, and nothing that it read is lost.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <chrono>
#include <iostream>
#include <stdexcept>
#include <thread>

namespace {

using namespace std::string_literals;

constexpr const char* kHeldBack = "is not read until the client takes its replies";
constexpr long kMostGrowthKilobytes = 64 * 1024;
// What all clients together may make the program hold, and what it may keep of that once they have gone.
constexpr long kMostServerGrowthKilobytes = 64 * 1024;
constexpr long kMostKeptKilobytes = 24 * 1024;
// What the guide says: the budget, a share past it and what the allocator keeps, and a little more for each client.
constexpr long kMostCrowdGrowthKilobytes = 48 * 1024;
constexpr long kMostGrowthPerClientKilobytes = 192;
constexpr auto kLongestOwnAnswer = std::chrono::seconds(2);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers hold freed memory back, keep memory of their own and slow everything down.
constexpr bool kJudgesFigures = false;
#else
constexpr bool kJudgesFigures = true;
#endif
constexpr std::size_t kMostMoreOpenFiles = 64;

std::vector<std::unique_ptr<RawClient>> Connect(std::uint16_t port, int count)
{
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < count; ++i)
        clients.push_back(std::make_unique<RawClient>(port));
    return clients;
}

// How long a new client waits for the answer to its own command, among whatever else it is sent.
std::chrono::duration<double> TimeOwnAnswer(std::uint16_t port, const std::string& answer)
{
    RawClient asking(port);
    const auto start = std::chrono::steady_clock::now();
    asking.Send("GET_NUM_SAMPLES\0"s);
    if (!asking.ReceiveUntilShown(answer))
        throw std::runtime_error("no answer came");
    return std::chrono::steady_clock::now() - start;
}

} // namespace

TEST(UnreadReplies, AClientThatNeverReadsIsHeldBackAndThenAnsweredInFull)
{
    RunningProgram program;
    const std::string command = "GET_SAMPLE_RATE\0"s;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_SAMPLE_RATE");
    RawClient flooding(program.GetPort());
    const long before = program.AnonymousKilobytes();

    // Unheld, 200 MiB of replies.
    const auto heldBack = [&] { return program.CountInLog(kHeldBack) > 0; };
    const std::size_t sent = flooding.SendUntil(Repeated(command, (200 << 20) / reply.size()), heldBack);
    ASSERT_TRUE(heldBack()) << program.CountInLog("Received command") << " commands read, "
                            << program.CountInLog("log lines were dropped") << " gaps in the log";
    const long grown = program.AnonymousKilobytes() - before;
    std::cout << "Sent " << sent / 1024 << " KiB of commands before the program stopped reading; it grew by " << grown
              << " KiB" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || grown <= kMostGrowthKilobytes);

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

TEST(UnreadReplies, AHundredClientsThatNeverReadStayWithinOneBoundAndWhatTheyHeldIsGivenBack)
{
    RunningProgram program;
    ASSERT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    const long before = program.AnonymousKilobytes();
    auto clients = Connect(program.GetPort(), 100);
    const std::size_t sent = FloodUntil(clients, Repeated("GET_NUM_SAMPLES\0"s, 4096), BecomesIdle(program));
    const long grown = program.AnonymousKilobytes() - before;
    std::cout << "100 clients sent " << sent / 1024
              << " KiB of commands before the program stopped reading; it grew by " << grown << " KiB" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || grown <= kMostServerGrowthKilobytes);

    clients.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    long kept = grown;
    while (std::chrono::steady_clock::now() < deadline &&
           (kept = program.AnonymousKilobytes() - before) > kMostKeptKilobytes)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::cout << "Within 10 s of their leaving it kept " << kept << " KiB" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || kept <= kMostKeptKilobytes);
}

TEST(UnreadReplies, AFloodOfEmptyCommandsDelaysANewClientsOwnAnswerOnlyBriefly)
{
    RunningProgram program;
    const std::string answer = AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES");
    ASSERT_THAT(answer, testing::EndsWith("\nACK"));
    const long before = program.AnonymousKilobytes();
    auto flooders = Connect(program.GetPort(), 20);
    std::size_t sent = 0;
    {
        const std::jthread flooding([&](const std::stop_token& stop) {
            sent = FloodUntil(flooders, std::string(64 * 1024, '\0'), [&] { return stop.stop_requested(); });
        });
        ASSERT_TRUE(program.LogShows("Could not understand command"));
        const std::chrono::duration<double> during = TimeOwnAnswer(program.GetPort(), answer);
        std::cout << "During the flood a new client had its answer in " << during.count() << " s" << std::endl;
        EXPECT_TRUE(!kJudgesFigures || during < kLongestOwnAnswer);
    }
    const long grown = program.AnonymousKilobytes() - before;
    std::cout << "20 clients sent " << sent / 1024 << " KiB of empty commands; the program grew by " << grown << " KiB"
              << std::endl;
    EXPECT_TRUE(!kJudgesFigures || grown <= kMostServerGrowthKilobytes);

    // What they sent still runs, and replies to it reach whoever connects meanwhile.
    flooders.clear();
    const std::chrono::duration<double> after = TimeOwnAnswer(program.GetPort(), answer);
    std::cout << "Just after the flooders left a new client had its answer in " << after.count() << " s" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || after < kLongestOwnAnswer);
}

// Each comes as the newest, so that its replies wait on itself, and sends queries until the program stops reading it.
// Once the first few have taken the budget, each newcomer is heard but adds little, however many come.
TEST(UnreadReplies, NeverReadingClientsThatComeOneAfterAnotherStayWithinTheBound)
{
    RunningProgram program;
    ASSERT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    const long before = program.AnonymousKilobytes();
    const std::string queries = Repeated("GET_NUM_SAMPLES\0"s, 4096);
    std::vector<std::unique_ptr<RawClient>> crowd;
    const auto grownWith = [&](long count) {
        while (static_cast<long>(crowd.size()) < count) {
            std::vector<std::unique_ptr<RawClient>> newest;
            newest.push_back(std::make_unique<RawClient>(program.GetPort()));
            const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            FloodUntil(newest, queries, [idle = BecomesIdle(program), &end]() mutable {
                return idle() || std::chrono::steady_clock::now() > end;
            });
            crowd.push_back(std::move(newest.front()));
        }
        const long grown = program.AnonymousKilobytes() - before;
        std::cout << count << " never-reading clients, one after another, made it grow by " << grown << " KiB"
                  << std::endl;
        return grown;
    };
    constexpr long kFirst = 10;
    constexpr long kAll = 30;
    const long first = grownWith(kFirst);
    const long all = grownWith(kAll);
    EXPECT_TRUE(!kJudgesFigures || all <= kMostCrowdGrowthKilobytes + kAll * kMostGrowthPerClientKilobytes);
    EXPECT_TRUE(!kJudgesFigures || all - first <= (kAll - kFirst) * kMostGrowthPerClientKilobytes);
}

// An older client's replies that wait on a connection that does not take them hold that client back only while that
// connection is the newest: once a newer one takes the replies, they count against the connection that they wait on,
// and the older client's commands run again, answered on the newer connection.
TEST(UnreadReplies, RepliesLeftOnAnOlderConnectionHoldBackOnlyThatConnection)
{
    RunningProgram program;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_SAMPLE_RATE");
    const std::string commands = Repeated("GET_SAMPLE_RATE\0"s, 4096);
    enum class Taker { NeverReads, ReadsSlowly, Leaves };
    for (const Taker kind : {Taker::NeverReads, Taker::ReadsSlowly, Taker::Leaves}) {
        SCOPED_TRACE(static_cast<int>(kind));
        const std::size_t connections = program.CountInLog("New Socket Connection");
        const std::size_t holds = program.CountInLog(kHeldBack);
        std::vector<std::unique_ptr<RawClient>> asking;
        asking.push_back(std::make_unique<RawClient>(program.GetPort()));
        auto taker = std::make_unique<RawClient>(program.GetPort(), 4096);
        ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= connections + 2; }));

        // The asking client sends on throughout, so that it always has commands that wait.
        const std::jthread flooding(
            [&](const std::stop_token& stop) { FloodUntil(asking, commands, [&] { return stop.stop_requested(); }); });
        ASSERT_TRUE(Eventually([&] { return program.CountInLog(kHeldBack) > holds; }));
        std::jthread slowReading;
        if (kind == Taker::ReadsSlowly)
            slowReading = std::jthread([&](const std::stop_token& stop) {
                while (!stop.stop_requested() && taker->Receive(1).size() == 1) {
                    for (int tenth = 0; tenth < 10 && !stop.stop_requested(); ++tenth)
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
            });
        if (kind == Taker::Leaves)
            taker.reset();

        RawClient reader(program.GetPort());
        const auto start = std::chrono::steady_clock::now();
        std::string received;
        while (received.size() < 100 * reply.size() &&
               std::chrono::steady_clock::now() < start + std::chrono::seconds(8))
            received += reader.ReceiveWhatComes();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        std::cout << "A newer client had " << received.size() / reply.size() << " of the older one's replies in "
                  << took.count() << " s" << std::endl;
        EXPECT_TRUE(received.starts_with(Repeated(reply, 100))) << received.size() << " bytes came";
        EXPECT_TRUE(!kJudgesFigures || took < std::chrono::seconds(1));
    }
}
