#include "core/ApiServer.h"
#include "core/files/ApiClientSettings.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "foundation/settings/Settings.h"
#include "support/core/CoreFixture.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/ProgramOnDesktop.h"
#include "support/end_to_end/VirtualDesktop.h"
#include "support/platform/Eventually.h"
#include "support/platform/MemoryGroup.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace std::string_literals;
using testing::HasSubstr;

constexpr std::uint64_t kDeviceNumber = 4242;
constexpr std::uint32_t kRateHz = 100'000'000;

// The program's mapped memory, in bytes.
std::uint64_t AddressSpaceOf(qint64 processId)
{
    std::ifstream status("/proc/" + std::to_string(processId) + "/status");
    for (std::string word; status >> word;) {
        if (word == "VmSize:") {
            std::uint64_t kilobytes = 0;
            status >> kilobytes;
            return kilobytes * 1024;
        }
    }
    return 0;
}

void SetUpTheSixteenChannelCapture()
{
    Settings& settings = Settings::GetInstance();
    const DeviceId device(kDeviceNumber, DeviceType::Vorsk16);
    settings.SetDeviceConfigurations({std::make_shared<DeviceConfiguration>(device, true)});
    settings.SetCaptureDeviceId(device);
    SavedDeviceSettings saved;
    saved.mDigitalSampleRateHz = kRateHz;
    saved.mUseChannelDigital.assign(16, false);
    saved.mUseChannelAnalog.assign(16, false);
    for (int channel = 0; channel < 3; ++channel)
        saved.mUseChannelDigital[channel] = true;
    settings.SetSavedDeviceSettings(DeviceType::Vorsk16, saved);
    const std::string at = "@" + std::to_string(kDeviceNumber) + ";";
    settings.SetSavedAnalyzers(
        {{.mPluginName = "Async Serial", .mSettingsText = "data=0" + at + "rate=10000000;", .mClientName = ""},
         {.mPluginName = "I2C", .mSettingsText = "sda=1" + at + "scl=2" + at, .mClientName = ""}});
    settings.SetAllowInternetAccess(false);
}

TEST(OutOfMemory, ACaptureThatFillsTheAddressSpaceEndsWithTheNoticeAndKeepsAWholeRecording)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator ends the program when the system refuses it memory";
#endif
    const std::uint16_t port = EnableAutomationServer();
    SetUpTheSixteenChannelCapture();
    Settings::GetInstance().Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const std::string& log = running.mLog;

    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,1000") == "ACK"; }));
    // Tight, so that the capture runs into it within seconds: its threads alone take much of it.
    const rlimit limit{.rlim_cur = AddressSpaceOf(program.processId()) + (512 << 20), .rlim_max = RLIM_INFINITY};
    ASSERT_EQ(prlimit(static_cast<pid_t>(program.processId()), RLIMIT_AS, &limit, nullptr), 0);

    const std::string kept = ScratchFolder() / "kept.vorskdata";
    script.Send("CAPTURE_TO_FILE," + kept + "\0"s);
    const auto logShows = [&](const std::string& text) { return ReadWholeFile(log).find(text) != std::string::npos; };
    ASSERT_TRUE(Eventually([&] { return logShows("The capture ran out of memory."); })) << ReadWholeFile(log);
    // The notice has the keyboard, and its first button keeps what was recorded; the script then has it saved.
    desktop.WaitForActiveWindow("^Vorsk$");
    desktop.Xdotool({"key", "Return"});
    ASSERT_EQ(script.Receive(), "ACK") << ReadWholeFile(log);
    program.kill();
    program.waitForFinished(-1);

    CoreFixture reader;
    FlatCaptureSettings settings;
    ApiClientSettingsPc client;
    ASSERT_NE(reader.mApi.LoadFile(kept, settings, client), 0u);
    ApiServer& capture = reader.mApi;
    const std::uint64_t end = capture.GetEndingSample();
    EXPECT_GT(end, capture.GetStartingSample());
    EXPECT_GE(capture.GetDataSourceNewestSample(), end);
    // Every channel carries its traffic to the end: no stretch of samples that were never recorded.
    for (std::uint32_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        std::uint64_t lastEdge = 0;
        bool found = false;
        std::uint32_t level = 0;
        capture.FindNextLeftBitEdge(end - 1, Channel(kDeviceNumber, index), lastEdge, found, level);
        EXPECT_TRUE(found);
        EXPECT_GT(lastEdge, end - std::min<std::uint64_t>(end, kRateHz / 1000));
    }
}

// The guard refuses the load through the program's address space limit, as it would through any other.
TEST(OutOfMemory, AFileThatTheMemoryIsTooShortForIsRefusedAndOpensOnceThereIsRoom)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's allocator ends the program when the system refuses it memory";
#endif
    const std::uint16_t port = EnableAutomationServer();
    SetUpTheSixteenChannelCapture();
    Settings::GetInstance().Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const std::string& log = running.mLog;
    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,6") == "ACK"; }));
    const std::string kept = ScratchFolder() / "kept.vorskdata";
    ASSERT_EQ(script.Ask("CAPTURE_TO_FILE," + kept), "ACK");

    // The load needs at least the file's size; a quarter of it beyond the guard's reserve is left.
    const pid_t processId = static_cast<pid_t>(program.processId());
    rlimit original{};
    ASSERT_EQ(prlimit(processId, RLIMIT_AS, nullptr, &original), 0);
    const rlimit tight{.rlim_cur = AddressSpaceOf(processId) + (256 << 20) + std::filesystem::file_size(kept) / 4,
                       .rlim_max = original.rlim_max};
    ASSERT_EQ(prlimit(processId, RLIMIT_AS, &tight, nullptr), 0);
    EXPECT_EQ(script.Ask("LOAD_FROM_FILE," + kept), "NAK");
    EXPECT_THAT(ReadWholeFile(log), HasSubstr("The memory ran short while the file was read"));
    desktop.WaitForActiveWindow("^File Open Error$");
    desktop.Xdotool({"key", "Return"});

    ASSERT_EQ(prlimit(processId, RLIMIT_AS, &original, nullptr), 0);
    EXPECT_EQ(script.Ask("LOAD_FROM_FILE," + kept), "ACK") << ReadWholeFile(log);
    EXPECT_EQ(program.state(), QProcess::Running);
    program.kill();
    program.waitForFinished(-1);
}

// The memory guard finds the groups again when the process has moved: the first capture has had it look already.
TEST(OutOfMemory, AMemoryGroupJoinedAfterTheFirstCaptureEndsTheNextWithTheNotice)
{
#ifdef __SANITIZE_ADDRESS__
    GTEST_SKIP() << "the sanitizer's own memory would count against the group's limit";
#endif
    constexpr std::uint64_t kLimit = 600 << 20;
    MemoryGroup group(kLimit);
    if (!group.Exists())
        GTEST_SKIP() << "the system lets this test make no memory control group";
    const std::uint16_t port = EnableAutomationServer();
    SetUpTheSixteenChannelCapture();
    Settings::GetInstance().Save();

    ProgramOnDesktop running;
    const VirtualDesktop& desktop = running.mDesktop;
    QProcess& program = running.mProgram;
    const std::string& log = running.mLog;
    AutomationClient script(port);
    ASSERT_TRUE(Eventually([&] { return script.Ask("SET_CAPTURE_SECONDS,1") == "ACK"; }));
    ASSERT_EQ(script.Ask("CAPTURE"), "ACK");

    // What the process has taken stays charged where it was; the limit binds all that it takes from now on.
    ASSERT_TRUE(group.Join(static_cast<pid_t>(program.processId())));
    ASSERT_EQ(script.Ask("SET_CAPTURE_SECONDS,1000"), "ACK");
    script.Send("CAPTURE\0"s);
    const auto logShows = [&](const std::string& text) { return ReadWholeFile(log).find(text) != std::string::npos; };
    ASSERT_TRUE(Eventually([&] { return logShows("The capture ran out of memory.") || program.waitForFinished(0); }));
    ASSERT_EQ(program.state(), QProcess::Running) << "ended by signal " << program.exitCode();
    desktop.WaitForActiveWindow("^Vorsk$");
    desktop.Xdotool({"key", "Return"});
    EXPECT_EQ(script.Receive(), "ACK") << ReadWholeFile(log);
    EXPECT_LT(group.GetPeakBytes(), kLimit);
    program.kill();
    program.waitForFinished(-1);
}

} // namespace
