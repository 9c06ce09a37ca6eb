#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/DeveloperProbe.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Each plug-in fails in one call of the program: at the start, at a capture or when a capture is deleted. One that
// fails as it is loaded is passed over, with a warning that waits for the developer (AnalyzerManagerTest).
class PluginFaultsTest : public testing::TestWithParam<const char*> {};

TEST_P(PluginFaultsTest, APluginsFaultIsItsOwnAndNamesItsFile)
{
    const std::string fault = GetParam();
    const fs::path file = KeepProbeInDeveloperFolder(fault);
    const std::string name = "Probe " + fault;

    Settings& settings = Settings::GetInstance();
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""},
         {.mPluginName = name, .mSettingsText = "input=1@1;number=5;", .mClientName = ""}});
    RunningProgram program;
    AutomationClient client(program.GetPort());

    // The second capture deletes the first, and with it its analyzers.
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.05"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    EXPECT_EQ(client.Ask("GET_ANALYZERS"), "Async Serial, 1\n" + name + ", 2\nACK");
    const std::string frames = ScratchFolder() / "frames.csv";
    ASSERT_EQ(client.Ask("EXPORT_ANALYZER,1," + frames), "ACK");
    EXPECT_GT(std::ranges::count(ReadWholeFile(frames), '\n'), 10);

    const std::string reason =
        fault == "CreateAnalyzerNull" ? "Its 'CreateAnalyzer' gave no analyzer." : "probe fault in " + fault;
    // An analyzer that cannot say its name is named by its file alone.
    const std::string described = fault == "Name" ? "" : name;
    EXPECT_TRUE(program.LogShows("Analyzer failure in \"" + described + "\" (" + file.string() + "): " + reason));
    EXPECT_TRUE(QDir(Environment::Instance().GetErrorsPath()).entryList({"*.txt", "*.dmp"}).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EachCall, PluginFaultsTest,
                         testing::Values("CreateAnalyzer", "CreateAnalyzerNull", "DestroyAnalyzer", "MinimumSampleRate",
                                         "WantsRerun", "MakeSimulator", "Simulate", "Name", "ApplyInterfaces",
                                         "LoadText", "SaveText", "Objection", "RowObjection", "RowApply", "RowSave",
                                         "RowLoad", "RowParse", "GetType"));

} // namespace
