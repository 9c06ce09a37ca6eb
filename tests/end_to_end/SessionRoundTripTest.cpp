#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

// What the window keeps of a session, as well as what the core does: a capture with an analyzer that decoded it from
// the start, saved, opened and saved again.
TEST(SessionRoundTrip, TheWindowSavesAnOpenedSessionAsTheFileThatItWasOpenedFrom)
{
    Settings::GetInstance().SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
    const RunningProgram program;
    AutomationClient client(program.GetPort());
    const std::string first = ScratchFolder() / "first.vorskdata";
    const std::string second = ScratchFolder() / "second.vorskdata";

    ASSERT_EQ(client.Ask("SET_SAMPLE_RATE,4000000"), "ACK");
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.25"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    ASSERT_EQ(client.Ask("SAVE_TO_FILE," + first), "ACK");
    ASSERT_EQ(client.Ask("LOAD_FROM_FILE," + first), "ACK");
    ASSERT_EQ(client.Ask("SAVE_TO_FILE," + second), "ACK");

    const std::string saved = ReadWholeFile(first);
    const std::string savedAgain = ReadWholeFile(second);
    EXPECT_EQ(savedAgain.size(), saved.size());
    EXPECT_TRUE(savedAgain == saved);
}
