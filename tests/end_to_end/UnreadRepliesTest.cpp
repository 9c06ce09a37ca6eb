// Clients that send on and never read: what the program holds for them stays bounded, and nothing that it read is lost.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <iostream>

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
    const long before = program.AnonymousKilobytes();

    // Unheld, 200 MiB of replies.
    const auto heldBack = [&] { return program.CountInLog(kHeldBack) > 0; };
    const std::size_t sent = flooding.SendUntil(Repeated(command, (200 << 20) / reply.size()), heldBack);
    ASSERT_TRUE(heldBack()) << program.CountInLog("Received command") << " commands read";
    const long grown = program.AnonymousKilobytes() - before;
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
    const std::size_t moreFiles = program.GetOpenFiles().size() - filesBefore;
    std::cout << "Held back after " << sent << " exports, with " << moreFiles << " more open files" << std::endl;
    EXPECT_LE(moreFiles, kMostMoreOpenFiles);

    EXPECT_THAT(AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES"), testing::EndsWith("\nACK"));
    const std::string whole = ReadWholeFile(path) + "ACK";
    EXPECT_TRUE(flooding.Receive(whole.size() * sent) == Repeated(whole, sent));
}
