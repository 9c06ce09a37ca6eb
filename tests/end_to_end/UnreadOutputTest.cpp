// Standard output a pipe that nobody reads, as under a launcher or a paused pager: the program goes on at full speed,
// what it holds for the log stays bounded, and the log later says how many lines it had to leave out.

#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <regex>

namespace {

using namespace std::string_literals;

constexpr long kMostGrowthKilobytes = 8 * 1024;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// The sanitizers hold freed memory back and keep shadows of what is used.
constexpr bool kJudgesMemory = false;
#else
constexpr bool kJudgesMemory = true;
#endif

// The sum of the counts in the log's words on dropped lines, and how many such words there are.
std::pair<std::size_t, std::size_t> DroppedLines(const std::string& log)
{
    static const std::regex kDropped("took no more: ([0-9]+) log lines were dropped");
    std::pair<std::size_t, std::size_t> found{0, 0};
    for (std::sregex_iterator at(log.begin(), log.end(), kDropped), end; at != end; ++at) {
        found.first += std::stoul((*at)[1]);
        ++found.second;
    }
    return found;
}

} // namespace

TEST(UnreadOutput, ThePendingLogIsBoundedAndTheDroppedLinesAreCountedOnceTheOutputTakesMore)
{
    RunningProgram program({}, {}, RunningProgram::Output::Pipe);
    AutomationClient client(program.GetPort());
    const std::string reply = client.Ask("GET_SAMPLE_RATE");
    // Each command logs what it received and how it went.
    const auto logged = [&] { return program.CountInLog("Received command") + program.CountInLog("Success  [ "); };
    ASSERT_TRUE(program.LogShows("Success  [ "));
    const std::size_t loggedBefore = logged();
    const long before = program.AnonymousKilobytes();

    // From here until all is answered, nothing reads the pipe.
    constexpr std::size_t kCommands = 200'000;
    constexpr std::size_t kBatch = 1000;
    long grown = 0;
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t sent = 0; sent < kCommands; sent += kBatch) {
        client.Send(Repeated("GET_SAMPLE_RATE\0"s, kBatch));
        const std::string received = client.Receive(kBatch * reply.size());
        ASSERT_TRUE(received == Repeated(reply, kBatch)) << received.size() << " bytes after " << sent << " commands";
        grown = std::max(grown, program.AnonymousKilobytes() - before);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::cout << "Answered " << kCommands << " commands with its output unread in " << took.count()
              << " s, growing by at most " << grown << " KiB" << std::endl;
    EXPECT_TRUE(!kJudgesMemory || grown <= kMostGrowthKilobytes);

    // Once the pipe is read, the words on dropped lines come, and then a later command's lines.
    ASSERT_TRUE(program.LogShows("log lines were dropped"));
    EXPECT_THAT(client.Ask("GET_NUM_SAMPLES"), testing::EndsWith("ACK"));
    std::string log;
    ASSERT_TRUE(Eventually([&] {
        log = program.Log();
        const std::size_t asked = log.rfind("GET_NUM_SAMPLES");
        return asked != std::string::npos && log.find("Success  [ ", asked) != std::string::npos;
    }));
    const auto [dropped, gaps] = DroppedLines(log);
    const std::size_t written = logged() - loggedBefore;
    std::cout << "Wrote " << written << " of the lines, dropped " << dropped << " in " << gaps << " gaps" << std::endl;
    // Lines of connections and the like may fall into a gap too.
    constexpr std::size_t kOtherLines = 20;
    EXPECT_GE(written + dropped, 2 * (kCommands + 1));
    EXPECT_LE(written + dropped, 2 * (kCommands + 1) + kOtherLines);
}
