#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/ScratchFolder.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

TEST(Install, TheProgramRunsFromItsPrefixAndLoadsAnAnalyzerBuiltAgainstIt)
{
    const QDir scratch(ScratchFolder());
    const QString prefix = scratch.filePath("prefix");
    ASSERT_EQ(QProcess::execute(CMAKE_PROGRAM, {"--install", BUILD_FOLDER, "--prefix", prefix}), 0);
    for (const char* file : {"share/applications/vorsk.desktop", "share/icons/hicolor/128x128/apps/vorsk.png",
                             "lib/udev/rules.d/60-vorsk.rules", "lib/vorsk/Guide/index.html"})
        EXPECT_TRUE(QDir(prefix).exists(file)) << file;

    ASSERT_TRUE(scratch.mkdir("plugins"));
    ASSERT_EQ(QProcess::execute(COMPILER_PROGRAM, {"-std=c++20", "-shared", "-fPIC", "-I", prefix + "/include",
                                                   TEST_PLUGIN_FOLDER "/EdgeCounter.cpp", "-L", prefix + "/lib/vorsk",
                                                   "-lVorskSdk", "-o", scratch.filePath("plugins/Outside.dll")}),
              0);

    Settings& settings = Settings::GetInstance();
    settings.SetDeveloperAnalyzerFolder(scratch.filePath("plugins").toStdString());
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""},
         {.mPluginName = "Edge Counter", .mSettingsText = "input=1@1;", .mClientName = ""}});

    const RunningProgram program({}, prefix + "/bin/vorsk");
    AutomationClient client(program.GetPort());
    ASSERT_EQ(client.Ask("SET_CAPTURE_SECONDS,0.01"), "ACK");
    ASSERT_EQ(client.Ask("CAPTURE"), "ACK");
    EXPECT_EQ(client.Ask("GET_ANALYZERS"), "Async Serial, 1\nEdge Counter, 2\nACK");
}
