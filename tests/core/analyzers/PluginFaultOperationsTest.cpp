#include "core/analyzers/LeftBehind.h"
#include "core/session/ServerSession.h"
#include "foundation/debug/RecentLines.h"
#include "foundation/settings/Settings.h"
#include "support/analyzers/Plugins.h"
#include "support/core/CoreFixture.h"
#include "support/platform/Eventually.h"
#include "support/platform/HeldFlushes.h"
#include "support/platform/ScratchFolder.h"

#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettingInterface.h>

#include <gmock/gmock.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;

// A capture of 0x55 bytes on channel 0, the input of the probes.
HandMadeCapture SomeEdges()
{
    return {.mSampleRateHz = 1'000'000, .mSampleCount = 100'000, .mSignals = {PeriodicSignal(10, 7, 10'000), {}}};
}

std::string RecentLog()
{
    std::string log;
    RecentLines::Instance().Take([&](std::string_view line) { log.append(line).append("\n"); });
    return log;
}

// The probe plug-ins of the faults are in the developer's folder, which the manager scans at its first use.
class PluginFaultOperationsTest : public testing::Test {
protected:
    PluginFaultOperationsTest()
    {
        fs::create_directory(mFolder);
        for (const char* fault : {"GetType", "DecodeAsksCursor", "DecodeSpins", "ExportSpins"})
            fs::create_symlink(ProbePlugin(fault), File(fault));
        Settings::GetInstance().SetDeveloperAnalyzerFolder(mFolder.string());
    }

    fs::path File(const std::string& fault) const { return mFolder / ("Probe" + fault + ".dll"); }

    // Starts the probe on channel 0 of the active session.
    std::uint32_t StartProbe(const std::string& fault)
    {
        const std::uint32_t index = mCore.mApi.AddAnalyzer("Probe " + fault);
        for (std::int32_t row = 0; row < mCore.mApi.GetNumAnalyzerSettingInterfaces(index); ++row) {
            if (auto* input =
                    dynamic_cast<AnalyzerSettingInterfaceChannel*>(mCore.mApi.GetAnalyzerSettingInterface(index, row)))
                input->SetChannel(mCore.Ch(0));
        }
        std::string error;
        EXPECT_TRUE(mCore.mApi.ApplyAnalyzerSettings(index, error)) << error;
        return index;
    }

    const fs::path mFolder = ScratchFolder() / "developer";
    CoreFixture mCore;
};

TEST_F(PluginFaultOperationsTest, ARowThatCannotTellItsKindFailsItsAnalyzerForGood)
{
    ApiServer& api = mCore.mApi;
    // As the saved settings bring it back at the start.
    api.LoadAnalyzers({"Probe GetType"}, {"input=0@1;"}, {true}, {DisplayBase::Hexadecimal});
    const std::uint32_t pending = 1;
    api.UpdateAnalyzerChannels({0, 1}, 1);
    const auto namesTheFault =
        AllOf(HasSubstr("\"Probe GetType\" (" + File("GetType").string() + ")"), HasSubstr("probe fault in GetType"));
    EXPECT_THAT(api.GetAnalyzerFailure(pending), namesTheFault);
    EXPECT_EQ(api.GetNumAnalyzerSettingInterfaces(pending), 0) << "its form is shown empty";
    EXPECT_THAT(RecentLog(), HasSubstr("Analyzer failure in \"Probe GetType\" (" + File("GetType").string() +
                                       "): probe fault in GetType"));

    // Its copy in a capture fails the same way, and its run ends at once with the reason.
    mCore.AddCapture(SomeEdges());
    const std::uint32_t copy = api.MigrateAnalyzer(0, api.GetActiveSessionId(), pending, {}, 0);
    WaitForAnalyzerToEnd(api, copy);
    EXPECT_THAT(api.GetAnalyzerFailure(copy), namesTheFault);
    bool done = false;
    EXPECT_EQ(api.GetAnalyzerProgress(copy, done), 1.0);
}

// The cursor unwinds the first at once. The second is given up on, its session and analyzer are kept, and the user is
// told once.
TEST_F(PluginFaultOperationsTest, ClosingASessionGivesUpOnlyOnADecodeThatWillNotStop)
{
    ApiServer& api = mCore.mApi;
    std::vector<std::string> notices;
    SetLeftBehindListener([&](const std::string& notice) { notices.push_back(notice); });
    for (const std::string fault : {"DecodeAsksCursor", "DecodeSpins"}) {
        SCOPED_TRACE(fault);
        const std::uint32_t session = mCore.AddCapture(SomeEdges());
        const std::uint32_t index = StartProbe(fault);
        const std::weak_ptr<ServerSession> closed = api.ActiveSession();
        bool done = false;
        EXPECT_LT(api.GetAnalyzerProgress(index, done), 1.0);
        if (fault == "DecodeSpins") {
            ASSERT_TRUE(Eventually([&] { return IsProbeSpinning(File(fault)); }));
        }
        RecentLog();

        api.SetActiveSession(0);
        api.DeleteSession(session);
        const std::string log = RecentLog();
        const std::string notice =
            "Analyzer failure in \"Probe " + fault + "\" (" + File(fault).string() + "): it did not stop when asked";
        if (fault == "DecodeSpins") {
            EXPECT_THAT(log, HasSubstr(notice));
            EXPECT_THAT(log, HasSubstr("Analyzer Probe DecodeSpins is kept until the program ends"));
            EXPECT_FALSE(closed.expired()) << "the samples that it reads";
            ASSERT_EQ(notices.size(), 1u);
            EXPECT_THAT(notices[0], HasSubstr("\"Probe DecodeSpins\" (" + File(fault).string() + ")"));

            // Another of the plug-in's decodes would be left running too: it is held back, and says why.
            const std::uint32_t later = mCore.AddCapture(SomeEdges());
            const std::uint32_t again = StartProbe(fault);
            WaitForAnalyzerToEnd(api, again);
            EXPECT_TRUE(api.IsAnalyzerHeldBack(again));
            EXPECT_THAT(api.GetAnalyzerFailure(again),
                        AllOf(HasSubstr("Not run"), HasSubstr(File(fault).string()), HasSubstr("did not stop")));
            EXPECT_THAT(RecentLog(), Not(HasSubstr(notice)));
            api.SetActiveSession(0);
            api.DeleteSession(later);
            EXPECT_EQ(notices.size(), 1u) << "nothing more was left behind";
        } else {
            EXPECT_THAT(log, Not(HasSubstr(notice)));
            EXPECT_THAT(log, HasSubstr("Analyzer Destroyed: Probe " + fault));
            EXPECT_TRUE(notices.empty());
        }
    }
    SetLeftBehindListener({});
}

// As a decode that will not stop: the cancel gives up on the export and the user is told once. The file that it was to
// replace stays, and neither the plug-in's analyzers nor this one run again.
TEST_F(PluginFaultOperationsTest, CancellingAnExportThatWillNotStopGivesUpOnItAndKeepsTheEarlierFile)
{
    ApiServer& api = mCore.mApi;
    std::vector<std::string> notices;
    SetLeftBehindListener([&](const std::string& notice) { notices.push_back(notice); });
    const std::uint32_t session = mCore.AddCapture(SomeEdges());
    const std::uint32_t index = StartProbe("ExportSpins");
    WaitForAnalyzerToEnd(api, index);
    const fs::path path = ScratchFolder() / "exported.csv";
    WriteWholeFile(path, "earlier\n");
    ASSERT_TRUE(api.StartAnalyzerExport(index, 0, path.string(), DisplayBase::Hexadecimal));
    ASSERT_TRUE(Eventually([&] { return IsProbeSpinning(File("ExportSpins")); }));
    RecentLog();

    api.CancelAnalyzerExport(index);
    const std::string plugin = "\"Probe ExportSpins\" (" + File("ExportSpins").string() + ")";
    EXPECT_EQ(api.GetAnalyzerExportProgress(index), 1.0);
    std::string error;
    EXPECT_EQ(api.GetAnalyzerExportState(index, error), AnalyzerExportState::Failed);
    EXPECT_THAT(error, AllOf(HasSubstr(plugin), HasSubstr("did not stop when asked")));
    EXPECT_THAT(RecentLog(), HasSubstr("Analyzer failure in " + plugin + ": its export did not stop when asked"));
    EXPECT_EQ(ReadWholeFile(path), "earlier\n");
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_THAT(notices[0], HasSubstr(plugin));

    // A restart would leave the plug-in's code running once more.
    std::string refused;
    ASSERT_TRUE(api.ApplyAnalyzerSettings(index, refused)) << refused;
    WaitForAnalyzerToEnd(api, index);
    EXPECT_THAT(api.GetAnalyzerFailure(index), HasSubstr("did not stop when asked"));
    const std::weak_ptr<ServerSession> closed = api.ActiveSession();
    api.SetActiveSession(0);
    api.DeleteSession(session);
    EXPECT_FALSE(closed.expired());

    mCore.AddCapture(SomeEdges());
    const std::uint32_t again = StartProbe("ExportSpins");
    WaitForAnalyzerToEnd(api, again);
    EXPECT_TRUE(api.IsAnalyzerHeldBack(again));
    EXPECT_EQ(notices.size(), 1u);
    SetLeftBehindListener({});
}

// The plug-in has written its file, and the disk is slow to flush it: the cancel does not wait for the flush, blames no
// plug-in and holds none back, and the export ends as cancelled once the flush returns, with the earlier file kept.
TEST_F(PluginFaultOperationsTest, ACancelDuringASlowFlushBlamesNoPlugin)
{
    ApiServer& api = mCore.mApi;
    std::vector<std::string> notices;
    SetLeftBehindListener([&](const std::string& notice) { notices.push_back(notice); });
    mCore.AddCapture(SomeEdges());
    const std::uint32_t index = mCore.AddAnalyzer("Async Serial", {0});
    WaitForAnalyzerToEnd(api, index);
    const fs::path path = ScratchFolder() / "exported.csv";
    WriteWholeFile(path, "earlier\n");
    if (!HoldFlushes())
        GTEST_SKIP() << "the system does not let a process filter its own calls";
    ASSERT_TRUE(api.StartAnalyzerExport(index, 0, path.string(), DisplayBase::Hexadecimal));
    ASSERT_TRUE(Eventually([] { return FlushesHeld() > 0; }));
    RecentLog();

    api.CancelAnalyzerExport(index);
    std::string error;
    EXPECT_EQ(api.GetAnalyzerExportState(index, error), AnalyzerExportState::Running);
    EXPECT_LT(api.GetAnalyzerExportProgress(index), 1.0);
    ReleaseFlushes();
    ASSERT_TRUE(Eventually([&] { return api.GetAnalyzerExportProgress(index) == 1.0; }));
    EXPECT_EQ(api.GetAnalyzerExportState(index, error), AnalyzerExportState::Cancelled);
    EXPECT_EQ(ReadWholeFile(path), "earlier\n");
    EXPECT_THAT(RecentLog(), Not(HasSubstr("did not stop")));
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(api.IsAnalyzerHeldBack(index));
    SetLeftBehindListener({});
}

} // namespace
