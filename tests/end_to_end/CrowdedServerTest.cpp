// Many clients at once, past what the server holds for all of them together or past the descriptors that the program
// may have: every command runs, the connections are given back, and the server neither stalls nor spins.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <signal.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <set>
#include <thread>

namespace {

using namespace std::string_literals;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers hold freed memory back, keep memory of their own and slow everything down.
constexpr bool kJudgesFigures = false;
#else
constexpr bool kJudgesFigures = true;
#endif
constexpr long kMostKeptKilobytes = 16 * 1024;
constexpr long kMostMoreOpenFiles = 5;

// A thousand clients need more descriptors than a shell's usual limit allows, and the program inherits the test's.
void RaiseOwnFileLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

// So that all that the clients send waits for the program at once, as when it comes faster than the program reads.
class Paused {
public:
    explicit Paused(const RunningProgram& program) : mProcessId(program.GetProcessId()) { kill(mProcessId, SIGSTOP); }
    ~Paused() { kill(mProcessId, SIGCONT); }
    Paused(const Paused&) = delete;
    Paused& operator=(const Paused&) = delete;

private:
    const int mProcessId;
};

// Waits up to ten seconds for the program to be back within its bounds, and prints where it is then.
void ExpectGivenBack(const RunningProgram& program, long kilobytesBefore, std::size_t filesBefore)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto kept = [&] { return program.AnonymousKilobytes() - kilobytesBefore; };
    const auto files = [&] {
        return static_cast<long>(program.GetOpenFiles().size()) - static_cast<long>(filesBefore);
    };
    while (std::chrono::steady_clock::now() < deadline &&
           ((kJudgesFigures && kept() > kMostKeptKilobytes) || files() > kMostMoreOpenFiles))
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::cout << "It kept " << kept() << " KiB and " << files() << " more open files" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || kept() <= kMostKeptKilobytes);
    EXPECT_LE(files(), kMostMoreOpenFiles);
}

// The numbers of the descriptors that the program holds. The duplicates of a socket are counted once, as they take no
// connection.
std::vector<rlim_t> HeldDescriptors(const RunningProgram& program)
{
    std::vector<rlim_t> numbers;
    std::set<std::filesystem::path> sockets;
    for (const auto& link :
         std::filesystem::directory_iterator("/proc/" + std::to_string(program.GetProcessId()) + "/fd")) {
        std::error_code closedMeanwhile;
        const std::filesystem::path file = std::filesystem::read_symlink(link, closedMeanwhile);
        if (!closedMeanwhile && (!file.string().starts_with("socket:") || sockets.insert(file).second))
            numbers.push_back(std::stoul(link.path().filename().string()));
    }
    return numbers;
}

// What the program could still open under this file limit: descriptors that are numbered at or above it do not count
// against it.
rlim_t FreeDescriptors(const std::vector<rlim_t>& held, rlim_t limit)
{
    return limit - static_cast<rlim_t>(std::ranges::count_if(held, [&](rlim_t number) { return number < limit; }));
}

// The file limit at which the program has this many descriptors left for connections and its other work.
rlim_t LimitLeaving(const RunningProgram& program, rlim_t left)
{
    const std::vector<rlim_t> held = HeldDescriptors(program);
    rlim_t limit = left;
    while (FreeDescriptors(held, limit) < left)
        ++limit;
    return limit;
}

// So that a connection that the program has yet to notice closing is not counted among what it had before.
void WaitUntilClosed(const RunningProgram& program, std::size_t connections)
{
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("was disconnected") >= connections; }));
}

} // namespace

TEST(CrowdedServer, ClientsThatTogetherArePastTheBudgetEachPastItsShareAreAllAnsweredAndGiveBackAllTheyHeld)
{
    RaiseOwnFileLimit();
    RunningProgram program;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES");
    WaitUntilClosed(program, 1);
    const long before = program.AnonymousKilobytes();
    const std::size_t filesBefore = program.GetOpenFiles().size();

    // 600 commands of 60 KiB are past the budget of 32 MiB, and each is past an even share of it.
    const std::string padded = "GET_NUM_SAMPLES" + std::string(60 * 1024 - 16, ' ') + '\0';
    constexpr int kClients = 600;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<RawClient>(program.GetPort()));
    // Taken after all the others, so that it is the newest connection, which the replies go to.
    auto reader = std::make_unique<RawClient>(program.GetPort());
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= kClients + 2; }))
        << program.CountInLog("New Socket Connection") << " connections taken";
    {
        const Paused paused(program);
        for (const auto& client : clients)
            ASSERT_EQ(client->Send(padded), padded.size());
        clients.clear();
    }
    const auto start = std::chrono::steady_clock::now();
    const std::string received = reader->Receive(kClients * reply.size());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "The reader had " << received.size() / reply.size() << " of " << kClients << " replies in "
              << took.count() << " s" << std::endl;
    EXPECT_TRUE(received == Repeated(reply, kClients))
        << program.CountInLog("Success") << " answered; " << program.CountInLog("was disconnected") << " closed";
    EXPECT_TRUE(!kJudgesFigures || took < std::chrono::seconds(30));

    reader.reset();
    ExpectGivenBack(program, before, filesBefore);
}

TEST(CrowdedServer, ClientsThatSendOverLongCommandsAndCloseAreReleasedAtOnce)
{
    RaiseOwnFileLimit();
    RunningProgram program;
    ASSERT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    WaitUntilClosed(program, 1);
    const long before = program.AnonymousKilobytes();
    const std::size_t filesBefore = program.GetOpenFiles().size();
    {
        std::vector<std::unique_ptr<RawClient>> clients;
        for (int i = 0; i < 1000; ++i)
            clients.push_back(std::make_unique<RawClient>(program.GetPort()));
        const Paused paused(program);
        const std::string overLong(200 * 1024, 'x');
        for (const auto& client : clients)
            client->SendWhatFits(overLong);
    }
    ExpectGivenBack(program, before, filesBefore);
    EXPECT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
}

TEST(CrowdedServer, OutOfDescriptorsItWaitsWithoutSpinningAndAnswersOnceConnectionsClose)
{
    if (!kJudgesFigures)
        GTEST_SKIP()
            << "the sanitizers' own checks need descriptors, and at the limit report faults that are not there";
    RunningProgram program;
    AutomationClient first(program.GetPort());
    ASSERT_EQ(first.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
    ASSERT_EQ(first.Ask("CAPTURE"), "ACK");
    const std::string reply = first.Ask("GET_NUM_SAMPLES");
    const rlimit limit{.rlim_cur = 256, .rlim_max = 256};
    ASSERT_EQ(prlimit(program.GetProcessId(), RLIMIT_NOFILE, &limit, nullptr), 0);

    // More than the limit leaves, and fewer than that and all that the system keeps waiting for the program.
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < 300; ++i)
        clients.push_back(std::make_unique<RawClient>(program.GetPort()));
    const std::string told = "Socket server takes no new connection for a moment: the program has as many open files "
                             "as its limit allows (256)";
    ASSERT_TRUE(program.LogShows(told));
    const double processorBefore = program.ProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    const double share = (program.ProcessorSeconds() - processorBefore) / elapsed.count();
    std::cout << "At the limit it took " << share << " of a processor" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || share < 0.1);
    EXPECT_EQ(program.CountInLog(told), 1u);

    // The connections leave the program descriptors for its own work.
    const std::filesystem::path saved = ScratchFolder() / "at the limit.vorskdata";
    first.Send("SAVE_TO_FILE," + saved.string() + '\0');
    EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(saved) || program.CountInLog("Saving file failed"); }));
    EXPECT_TRUE(std::filesystem::exists(saved)) << program.Log().substr(program.Log().rfind("SAVE_TO_FILE"));

    clients.resize(100);
    const auto asked = std::chrono::steady_clock::now();
    RawClient later(program.GetPort());
    later.Send("GET_NUM_SAMPLES\0"s);
    EXPECT_TRUE(later.ReceiveUntilShown(reply));
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - asked;
    std::cout << "Once 200 clients had gone a new one was answered in " << took.count() << " s" << std::endl;
    EXPECT_TRUE(!kJudgesFigures || took < std::chrono::seconds(1));
}

// A client that never reads, and whose replies have filled what the system holds for it, may have the turn past the
// budget: its turn still ends, and the crowd's commands run.
TEST(CrowdedServer, AClientThatNeverReadsHoldsUpNoCrowdPastTheBudget)
{
    RaiseOwnFileLimit();
    RunningProgram program;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES");
    WaitUntilClosed(program, 1);

    // Together past the budget of 32 MiB, and each past an even share of it.
    const std::string unfinished = "GET_NUM_SAMPLES" + std::string(60'000, ' ');
    constexpr int kClients = 600;
    std::vector<std::unique_ptr<RawClient>> clients;
    for (int i = 0; i < kClients; ++i)
        clients.push_back(std::make_unique<RawClient>(program.GetPort()));
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= kClients + 1; }));
    {
        const Paused paused(program);
        for (const auto& client : clients)
            ASSERT_EQ(client->Send(unfinished), unfinished.size());
    }

    // Its refusals wait for it while it is the newest connection, until it is held back and has the turn.
    std::vector<std::unique_ptr<RawClient>> neverReading;
    neverReading.push_back(std::make_unique<RawClient>(program.GetPort(), 4096));
    const std::string refused(4096, '\0');
    FloodUntil(neverReading, refused, BecomesIdle(program));
    const std::jthread flooding(
        [&](const std::stop_token& stop) { FloodUntil(neverReading, refused, [&] { return stop.stop_requested(); }); });

    RawClient reader(program.GetPort());
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= kClients + 3; }));
    for (const auto& client : clients)
        ASSERT_EQ(client->Send("\0"s), 1u);

    // Among the refusals of the client that never reads, which come to the reader too.
    std::size_t answered = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::string seen;
         answered < kClients && std::chrono::steady_clock::now() < start + std::chrono::seconds(30);) {
        seen += reader.ReceiveWhatComes();
        for (std::size_t at = seen.find("ACK"); at != std::string::npos; at = seen.find("ACK", at + 3))
            ++answered;
        seen.erase(0, seen.size() - std::min<std::size_t>(seen.size(), 2));
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << answered << " of the crowd's " << kClients << " commands ran in " << took.count()
              << " s, beside a client that never read" << std::endl;
    EXPECT_EQ(answered, kClients);
}

// Connections take every descriptor that the program may give them, and nobody else waits: the descriptors that they
// may not take are the program's own to work with, and the log tells of no wait until a client really waits.
TEST(CrowdedServer, ConnectionsThatFillTheFileLimitLeaveTheRestToSavesAndExports)
{
    if (!kJudgesFigures)
        GTEST_SKIP()
            << "the sanitizers' own checks need descriptors, and at the limit report faults that are not there";
    RunningProgram program;
    AutomationClient first(program.GetPort());
    ASSERT_EQ(first.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
    ASSERT_EQ(first.Ask("CAPTURE"), "ACK");
    constexpr std::size_t kConnections = 100;
    constexpr std::size_t kKept = 32;
    const rlim_t limitValue = LimitLeaving(program, kConnections + kKept);
    const rlimit limit{.rlim_cur = limitValue, .rlim_max = limitValue};
    ASSERT_EQ(prlimit(program.GetProcessId(), RLIMIT_NOFILE, &limit, nullptr), 0);

    std::vector<std::unique_ptr<RawClient>> clients;
    for (std::size_t i = 0; i < kConnections; ++i)
        clients.push_back(std::make_unique<RawClient>(program.GetPort()));
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= kConnections + 1; }));
    // A capture lasts long enough for whatever the listener may do meanwhile.
    const std::filesystem::path folder = ScratchFolder();
    for (const std::string& command :
         {"SET_CAPTURE_SECONDS,0.5"s, "CAPTURE_TO_FILE," + (folder / "captured.vorskdata").string(),
          "EXPORT_ALL_MATLAB," + (folder / "full.mat").string(),
          "SAVE_TO_FILE," + (folder / "full.vorskdata").string()}) {
        clients.back()->Send(command + '\0');
        EXPECT_EQ(clients.back()->Receive(3), "ACK") << program.Log().substr(program.Log().rfind("Received command"));
    }
    for (const char* name : {"captured.vorskdata", "full.mat", "full.vorskdata"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    const std::string told = "Socket server takes no new connection for a moment";
    EXPECT_EQ(program.CountInLog(told), 0u);

    // One more is kept waiting, and said so once, until a connection leaves.
    clients.push_back(std::make_unique<RawClient>(program.GetPort()));
    ASSERT_TRUE(program.LogShows(told));
    clients.front().reset();
    clients.back()->Send("GET_NUM_SAMPLES\0"s);
    EXPECT_TRUE(clients.back()->ReceiveUntilShown("ACK"));
    EXPECT_EQ(program.CountInLog(told), 1u);
}

// Files sent back to a client that never takes them stay open while they wait, but never in the descriptors kept for
// saving: a send-back that would take one is refused, and a save, an export and a capture still have their files.
TEST(CrowdedServer, FilesWaitingToBeSentLeaveTheKeptDescriptorsToSavesAndExports)
{
    if (!kJudgesFigures)
        GTEST_SKIP()
            << "the sanitizers' own checks need descriptors, and at the limit report faults that are not there";
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=1000000;", .mClientName = ""}});
    RunningProgram program;
    {
        AutomationClient first(program.GetPort());
        ASSERT_EQ(first.Ask("CAPTURE"), "ACK");
    }
    RawClient saving(program.GetPort());
    RawClient exporting(program.GetPort());
    RawClient neverReading(program.GetPort(), 4096);
    ASSERT_TRUE(Eventually([&] { return program.CountInLog("New Socket Connection") >= 4; }));
    WaitUntilClosed(program, 1);
    const auto answered = [&] { return program.CountInLog("Success") + program.CountInLog("Could not understand"); };
    const auto ask = [&](RawClient& client, const std::string& command) {
        const std::size_t before = answered();
        ASSERT_EQ(client.Send(command + '\0'), command.size() + 1);
        ASSERT_TRUE(Eventually([&] { return answered() > before; })) << command;
    };
    constexpr rlim_t kKept = 32;
    const rlim_t limitValue = LimitLeaving(program, kKept + 2);
    const rlimit limit{.rlim_cur = limitValue, .rlim_max = limitValue};
    ASSERT_EQ(prlimit(program.GetProcessId(), RLIMIT_NOFILE, &limit, nullptr), 0);

    const std::filesystem::path folder = ScratchFolder();
    const std::string exportCommand = "EXPORT_ANALYZER,1," + (folder / "frames.csv").string() + ",send";
    for (int i = 0; i < 15; ++i) {
        ask(exporting, exportCommand);
        ask(neverReading, exportCommand);
    }
    const rlim_t free = FreeDescriptors(HeldDescriptors(program), limitValue);
    std::cout << program.CountInLog("The exported file is not sent back") << " of 30 files were not sent back; " << free
              << " descriptors were free" << std::endl;
    EXPECT_GE(free, kKept);

    ask(saving, "SAVE_TO_FILE," + (folder / "saved.vorskdata").string());
    ask(saving, "EXPORT_ALL_MATLAB," + (folder / "all.mat").string());
    ask(saving, "CAPTURE_TO_FILE," + (folder / "captured.vorskdata").string());
    // The capture's reply comes once it has been saved.
    for (const char* name : {"saved.vorskdata", "all.mat", "captured.vorskdata"})
        EXPECT_TRUE(Eventually([&] { return std::filesystem::exists(folder / name); })) << name;
    EXPECT_EQ(program.CountInLog("Too many open files"), 0u);
}

// Whether or not another client stays, holding an unfinished command meanwhile.
TEST(CrowdedServer, IdleConnectionsThatCloseGiveBackTheirMemory)
{
    RaiseOwnFileLimit();
    RunningProgram program;
    ASSERT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    WaitUntilClosed(program, 1);
    std::size_t closed = 1;
    for (const bool isOneHolding : {true, false}) {
        SCOPED_TRACE(isOneHolding ? "beside a client that holds an unfinished command" : "alone");
        std::unique_ptr<RawClient> holding;
        if (isOneHolding) {
            holding = std::make_unique<RawClient>(program.GetPort());
            const std::string unfinished = "GET_NUM_SAMPLES" + std::string(10 * 1024, ' ');
            ASSERT_EQ(holding->Send(unfinished), unfinished.size());
        }
        const long before = program.AnonymousKilobytes();
        const std::size_t filesBefore = program.GetOpenFiles().size();

        // Enough that what each takes of the program's memory would come to more than it may keep.
        constexpr std::size_t kClients = 6'000;
        {
            const std::size_t connections = program.CountInLog("New Socket Connection");
            std::vector<std::unique_ptr<RawClient>> clients;
            for (std::size_t i = 0; i < kClients; ++i)
                clients.push_back(std::make_unique<RawClient>(program.GetPort()));
            ASSERT_TRUE(
                Eventually([&] { return program.CountInLog("New Socket Connection") >= connections + kClients; }));
            std::cout << "With " << kClients << " idle connections it grew by " << program.AnonymousKilobytes() - before
                      << " KiB" << std::endl;
        }
        closed += kClients;
        WaitUntilClosed(program, closed);
        ExpectGivenBack(program, before, filesBefore);
        if (holding) {
            holding.reset();
            WaitUntilClosed(program, ++closed);
        }
    }
}
