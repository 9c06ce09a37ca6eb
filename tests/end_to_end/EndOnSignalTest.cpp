#include "foundation/Environment.h"
#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

namespace {

using namespace std::string_literals;

std::uintmax_t SizeOf(const std::filesystem::path& file)
{
    std::error_code missing;
    const std::uintmax_t size = std::filesystem::file_size(file, missing);
    return missing ? 0 : size;
}

// A logout, a service stop, Ctrl+C and a closed terminal: each ends the program as a close of its window does.
TEST(EndOnSignal, SettingsAreSavedTheIndexIsEmptiedAndACaptureIsEndedAsOnAClose)
{
    struct Case {
        int mSignal;
        bool mDuringCapture;
    };
    const std::filesystem::path index =
        Environment::Instance().GetSavedDataPath().filesystemAbsolutePath() / "Databases/SearchDB.db";
    for (const Case example : {Case{SIGTERM, false}, Case{SIGINT, true}, Case{SIGHUP, false}}) {
        SCOPED_TRACE(sigabbrev_np(example.mSignal));
        const int seconds = 200 + example.mSignal;
        Settings::GetInstance().SetEnableProtocolSearch(true);
        Settings::GetInstance().SetSavedAnalyzers(
            {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=1000000;", .mClientName = ""}});
        {
            RunningProgram program;
            AutomationClient script(program.GetPort());
            ASSERT_EQ(script.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
            ASSERT_EQ(script.Ask("CAPTURE"), "ACK");
            ASSERT_TRUE(Eventually([&] { return SizeOf(index) > 0; }));
            // Kept in memory until the window closes; each case's own.
            ASSERT_EQ(script.Ask("SET_CAPTURE_SECONDS," + std::to_string(seconds)), "ACK");
            if (example.mDuringCapture) {
                script.Send("CAPTURE\0"s);
                ASSERT_TRUE(
                    Eventually([&] { return program.CountInLog("Creating and Starting API capture session") == 2; }));
            }

            EXPECT_EQ(program.EndBy(example.mSignal), 0) << program.Log();
            if (example.mDuringCapture) {
                EXPECT_EQ(script.Receive(), "NAK");
            }
        }
        EXPECT_EQ(SizeOf(index), 0u);
        EXPECT_TRUE(Environment::Instance().GetErrorsPath().isEmpty());
        Settings::DeleteInstance();
        const Settings& saved = Settings::GetInstance();
        EXPECT_EQ(saved.GetCaptureNumSamples(), std::uint64_t{saved.GetCaptureDigitalSampleRateHz()} * seconds);
    }
}

} // namespace
