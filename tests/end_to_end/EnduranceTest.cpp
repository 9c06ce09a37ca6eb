// VORSK_ENDURANCE_CAPTURES asks for a longer run.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>

namespace {

constexpr int kWarmUpCaptures = 5;
constexpr int kShortRunCaptures = 15;
// For the allocator's slack, whatever the number of captures: the longer the run, the smaller the leak that shows.
constexpr long kToleratedKilobytes = 12'000;

#ifdef __SANITIZE_ADDRESS__
// The sanitizer holds freed memory back.
constexpr bool kJudgesMemory = false;
#else
constexpr bool kJudgesMemory = true;
#endif

struct Usage {
    long mKilobytes = 0;
    long mThreads = 0;
    std::size_t mOpenFiles = 0;
};

std::ostream& operator<<(std::ostream& stream, const Usage& usage)
{
    return stream << usage.mKilobytes << " kB, " << usage.mThreads << " threads, " << usage.mOpenFiles << " files";
}

Usage UsageOf(const RunningProgram& program)
{
    Usage usage{.mOpenFiles = program.GetOpenFiles().size()};
    std::ifstream status("/proc/" + std::to_string(program.GetProcessId()) + "/status");
    for (std::string word; status >> word;) {
        if (word == "RssAnon:")
            status >> usage.mKilobytes;
        else if (word == "Threads:")
            status >> usage.mThreads;
    }
    return usage;
}

} // namespace

TEST(Endurance, ScriptedCapturesLeaveMemoryThreadsAndOpenFilesFlat)
{
    const int askedCaptures = qEnvironmentVariableIntValue("VORSK_ENDURANCE_CAPTURES");
    Settings::GetInstance().SetEnableProtocolSearch(true);
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=1000000;", .mClientName = ""}});
    const RunningProgram program;
    const std::string folder = ScratchFolder();

    // Each round comes over a connection of its own, as when a script is run again and again.
    const auto captureRound = [&] {
        AutomationClient client(program.GetPort());
        ASSERT_EQ(client.Ask("SET_SAMPLE_RATE,16000000"), "ACK");
        ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
        ASSERT_EQ(client.Ask("CAPTURE_TO_FILE," + folder + "/round.vorskdata"), "ACK");
        const std::string analyzers = client.Ask("GET_ANALYZERS");
        const std::string index = std::to_string(std::stoi(analyzers.substr(analyzers.find(',') + 1)));
        ASSERT_EQ(client.Ask("EXPORT_ANALYZER," + index + "," + folder + "/round.csv"), "ACK");
    };

    Usage warm;
    for (int round = 0; round < kWarmUpCaptures; ++round) {
        ASSERT_NO_FATAL_FAILURE(captureRound());
        warm = UsageOf(program);
    }
    ASSERT_GT(warm.mThreads, 0);
    for (int round = 1; round <= (askedCaptures ? askedCaptures : kShortRunCaptures); ++round) {
        ASSERT_NO_FATAL_FAILURE(captureRound());
        if (round == 1 || round % 50 == 0)
            std::cout << "After " << round << ": " << UsageOf(program) << std::endl;
    }

    // Threads and files come and go in the background: a few more are chance, one more for each round is a leak.
    constexpr int kChance = 4;
    EXPECT_TRUE(Eventually([&] {
        const Usage now = UsageOf(program);
        return now.mThreads <= warm.mThreads + kChance && now.mOpenFiles <= warm.mOpenFiles + kChance &&
               (!kJudgesMemory || now.mKilobytes <= warm.mKilobytes + kToleratedKilobytes);
    })) << "from "
        << warm << " to " << UsageOf(program);
}
