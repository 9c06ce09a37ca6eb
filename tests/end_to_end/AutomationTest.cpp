#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RawClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <random>

using namespace std::string_literals;

TEST(Automation, ACaptureExportsTheSameAfterBeingSavedAndLoaded)
{
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
    const RunningProgram program;
    AutomationClient client(program.GetPort());
    const std::string folder = ScratchFolder();

    ASSERT_EQ(client.Ask("SET_SAMPLE_RATE,4000000"), "ACK");
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.25"), "ACK");
    EXPECT_EQ(client.Ask("GET_SAMPLE_RATE"), "4000000\n0\nACK");
    EXPECT_EQ(client.Ask("GET_NUM_SAMPLES"), "1000000\nACK");

    ASSERT_EQ(client.Ask("CAPTURE_TO_FILE," + folder + "/ünit.vorskdata"), "ACK");
    const std::string savedAtReply = ReadWholeFile(folder + "/ünit.vorskdata");
    ASSERT_EQ(client.Ask("EXPORT_ALL_MATLAB," + folder + "/captured"), "ACK");
    ASSERT_EQ(client.Ask("GET_ANALYZERS"), "Async Serial, 1\nACK");
    ASSERT_EQ(client.Ask("EXPORT_ANALYZER,1," + folder + "/captured.csv"), "ACK");

    WriteWholeFile(folder + "/copy.vorskdata", savedAtReply);
    ASSERT_EQ(client.Ask("LOAD_FROM_FILE, " + folder + "/copy.vorskdata "), "ACK");
    ASSERT_EQ(client.Ask("EXPORT_ALL_MATLAB," + folder + "/loaded.mat"), "ACK");
    const std::string samples = ReadWholeFile(folder + "/captured.mat");
    EXPECT_THAT(samples, testing::HasSubstr("digital_channel_7"));
    EXPECT_TRUE(ReadWholeFile(folder + "/loaded.mat") == samples);

    const std::string frames = ReadWholeFile(folder + "/captured.csv");
    EXPECT_GT(std::ranges::count(frames, '\n'), 10);
    client.Send("EXPORT_ANALYZER,1," + folder + "/loaded.csv,send\0"s);
    EXPECT_TRUE(client.Receive(frames.size()) == frames + "ACK");

    // From the loaded file's tab, the next capture finds its own way back.
    EXPECT_EQ(client.Ask("CAPTURE"), "ACK");
}

TEST(Automation, CommandsMayBeSplitAtAnyByteSentTogetherOrBeJunk)
{
    const RunningProgram program;
    AutomationClient client(program.GetPort());

    const std::string commands = " set_sample_rate\r\n,1000000\0GET_SAMPLE_RATE\0\0"s;
    const std::string replies = "ACK1000000\n0\nACKNAK";
    for (std::size_t cut = 0; cut < commands.size(); ++cut) {
        // The reply to the first command shows that the bytes behind it have been read too.
        client.Send("GET_INPUTS\0"s + commands.substr(0, cut));
        const std::string first = client.Receive();
        client.Send(commands.substr(cut));
        EXPECT_EQ(first + client.Receive(3 + replies.size() - first.size()), "NAK" + replies) << cut;
    }

    std::string junk(200'000, '\0');
    std::ranges::generate(junk, [random = std::mt19937(1)]() mutable { return static_cast<char>(random()); });
    junk += "\0GET_NUM_SAMPLES"s + std::string(1'000'000, ' ') + '\0';
    std::string refusals;
    for (auto count = std::ranges::count(junk, '\0'); count > 0; --count)
        refusals += "NAK";
    client.Send(junk);
    EXPECT_TRUE(client.Receive(refusals.size()) == refusals);
    EXPECT_EQ(client.Ask("GET_SAMPLE_RATE"), "1000000\n0\nACK");
}

TEST(Automation, ACaptureIsSavedEvenIfItsClientLeaves)
{
    RunningProgram program;
    const std::string path = ScratchFolder() / "left.vorskdata";
    {
        AutomationClient client(program.GetPort());
        ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.5"), "ACK");
        client.Send("CAPTURE_TO_FILE," + path + "\0GET_SAMPLE_R"s);
    }
    ASSERT_TRUE(program.LogShows("was disconnected"));
    ASSERT_TRUE(program.LogShows("Successfull collection complete"));

    AutomationClient client(program.GetPort());
    EXPECT_EQ(client.Ask("ATE"), "NAK");
    EXPECT_EQ(client.Ask("LOAD_FROM_FILE," + path), "ACK");
}

// An end of input means no more commands, not a client gone: as a shell's one-off client sends its commands and waits.
TEST(Automation, AClientThatShutsItsSendingSideIsAnsweredInFullAndThenClosed)
{
    RunningProgram program;
    const std::string reply = AutomationClient(program.GetPort()).Ask("GET_NUM_SAMPLES");
    for (const std::size_t count : {1u, 1000u, 20'000u}) {
        RawClient client(program.GetPort());
        ASSERT_EQ(client.Send(Repeated("GET_NUM_SAMPLES\0"s, count)), count * 16);
        client.ShutDownSending();
        const std::string received = client.Receive(count * reply.size() + 1);
        EXPECT_EQ(received.size(), count * reply.size()) << count << " commands";
        EXPECT_TRUE(received == Repeated(reply, count)) << count << " commands";
        EXPECT_TRUE(client.ReceivesEnd()) << count << " commands";
    }
    // None of those replies is left over for the next client.
    RawClient next(program.GetPort());
    next.Send("GET_NUM_SAMPLES\0"s);
    EXPECT_EQ(next.Receive(reply.size()), reply);
}

// The same for the commands whose work outlasts the turn that read them: the reply comes when the work ends, and only
// then the close.
TEST(Automation, AClientThatShutsItsSendingSideAfterALongCommandGetsItsReplyWhenTheWorkEndsAndThenTheClose)
{
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
    RunningProgram program;
    const std::string folder = ScratchFolder();
    ASSERT_EQ(AutomationClient(program.GetPort()).Ask("SET_CAPTURE_SECONDS,2"), "ACK");
    const struct {
        std::string command;
        std::string written;
    } cases[] = {
        {"CAPTURE", ""},
        {"CAPTURE_TO_FILE," + folder + "/captured.vorskdata", folder + "/captured.vorskdata"},
        {"SAVE_TO_FILE," + folder + "/saved.vorskdata", folder + "/saved.vorskdata"},
        {"EXPORT_ALL_MATLAB," + folder + "/samples", folder + "/samples.mat"},
        {"EXPORT_ANALYZER,1," + folder + "/frames.csv,send", folder + "/frames.csv"},
        {"LOAD_FROM_FILE," + folder + "/saved.vorskdata", ""},
    };
    for (const auto& [command, written] : cases) {
        RawClient client(program.GetPort());
        ASSERT_EQ(client.Send(command + '\0'), command.size() + 1);
        client.ShutDownSending();
        const std::string received = client.ReceiveToEnd();
        const std::string sentBack = command.ends_with(",send") ? ReadWholeFile(written) : "";
        EXPECT_TRUE(received == sentBack + "ACK") << command << ": " << received.substr(0, 100);
        EXPECT_TRUE(client.ReceivesEnd()) << command;
        EXPECT_TRUE(written.empty() || std::filesystem::exists(written)) << command;
    }
}
