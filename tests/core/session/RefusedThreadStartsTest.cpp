// When the system refuses a thread, the job that wanted it fails with a reason, and succeeds once threads start again.

#include "core/analyzers/AnalyzerExportOption.h"
#include "core/export/DataExport.h"
#include "core/files/ApiClientSettings.h"
#include "core/search/SearchExport.h"
#include "core/search/SearchQuery.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "foundation/ThreadStart.h"
#include "foundation/settings/DataExportSettings.h"
#include "support/core/CoreFixture.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>
#include <vorsk/AnalyzerResults.h>

#include <filesystem>
#include <optional>

using testing::HasSubstr;

namespace {

constexpr auto kRefusal = "Could not start the";

class RefusedThreadStartsTest : public testing::Test, protected CoreFixture {
protected:
    // A demonstration capture that an Async Serial analyzer on channel 0 has decoded, with its search index built.
    RefusedThreadStartsTest()
    {
        mAnalyzer = AddAnalyzer("Async Serial", {0});
        mApi.UpdateAnalyzerChannels({0}, mSettings.mDeviceId.mDeviceId);
        CaptureDemo(mSettings);
        WaitForAnalyzer(mAnalyzer);
    }

    std::uint64_t CountFrames()
    {
        std::uint64_t first = 0, end = 0;
        return mApi.GetAnalyzerFramesInRange(mAnalyzer, 0, INT64_MAX, first, end) ? end - first : 0;
    }

    // Starts the analyzer again and waits until its run has ended; returns its failure.
    std::string Rerun()
    {
        mApi.StartAnalyzerAt(mAnalyzer, 0);
        WaitForAnalyzer(mAnalyzer);
        return mApi.GetAnalyzerFailure(mAnalyzer);
    }

    std::shared_ptr<const SearchQuery> Search()
    {
        return mApi.GetAnalyzerSearchResults({.mText = "", .mAnalyzers = {{mAnalyzer, DisplayBase::Hexadecimal}}});
    }

    const CaptureSettings mSettings = DemoSettings(DeviceType::Vorsk, 1'000'000, 50'000);
    std::uint32_t mAnalyzer = 0;
    std::optional<ThreadStartRefusal> mRefusal;
};

TEST_F(RefusedThreadStartsTest, CaptureFailsWithTheReasonAndTheNextOneSucceeds)
{
    const std::uint32_t kept = mApi.GetActiveSessionId();
    mRefusal.emplace();
    mApi.CreateNewCaptureSession(mSettings, nullptr);
    const CaptureProgress failed = FinishCapture();
    EXPECT_TRUE(failed.mHasError);
    EXPECT_THAT(failed.mErrorReason, HasSubstr(kRefusal));
    EXPECT_FALSE(mApi.ActiveSession()->mIsCapturing);

    // The earlier capture is untouched, and the engine takes the next one.
    mRefusal->Release();
    mApi.SetActiveSession(kept);
    EXPECT_GT(CountFrames(), 0u);
    CaptureDemo(mSettings);
    WaitForAnalyzer(mAnalyzer);
    EXPECT_GT(CountFrames(), 0u);
}

TEST_F(RefusedThreadStartsTest, AnalyzerBecomesInvalidWithTheReasonUntilItRunsAgain)
{
    const std::uint64_t decoded = CountFrames();
    mRefusal.emplace();
    EXPECT_THAT(Rerun(), HasSubstr(kRefusal));
    EXPECT_EQ(CountFrames(), 0u);
    // So does one that is added while threads are refused.
    const std::uint32_t added = AddAnalyzer("Async Serial", {0});
    EXPECT_THAT(mApi.GetAnalyzerFailure(added), HasSubstr(kRefusal));

    mRefusal->Release();
    EXPECT_EQ(Rerun(), "");
    EXPECT_EQ(CountFrames(), decoded);
}

TEST_F(RefusedThreadStartsTest, ExportsReportTheRefusalAndWriteOnceThreadsStart)
{
    const auto session = MakeClientSession();
    const std::string dataPath = ScratchFolder() / "samples.csv";
    const DataExportSettings dataSettings{
        .mChannelsToExport = {Ch(0)}, .mEndingSampleInclusive = 100, .mFileName = dataPath};
    const std::string framesPath = ScratchFolder() / "frames.csv";
    const std::uint32_t option = mApi.GetAnalyzerExportOptions(mAnalyzer).at(0).mId;
    std::string error;

    for (const bool refused : {true, false}) {
        SCOPED_TRACE(refused ? "refused" : "released");
        if (refused)
            mRefusal.emplace();
        else
            mRefusal->Release();

        DataExport data(dataSettings, *session, *mApi.ActiveSession());
        EXPECT_EQ(data.Wait(), refused ? DataExport::State::Failed : DataExport::State::Succeeded);
        EXPECT_EQ(data.GetError().find(kRefusal) != std::string::npos, refused);
        EXPECT_EQ(std::filesystem::exists(dataPath), !refused);

        ASSERT_TRUE(mApi.StartAnalyzerExport(mAnalyzer, option, framesPath, DisplayBase::Decimal));
        ASSERT_TRUE(Eventually([&] { return mApi.GetAnalyzerExportProgress(mAnalyzer) == 1.0; }));
        EXPECT_EQ(mApi.GetAnalyzerExportState(mAnalyzer, error),
                  refused ? AnalyzerExportState::Failed : AnalyzerExportState::Succeeded);
        EXPECT_EQ(error.find(kRefusal) != std::string::npos, refused);
        EXPECT_EQ(std::filesystem::exists(framesPath), !refused);
    }
}

TEST_F(RefusedThreadStartsTest, SearchAndItsExportReportTheRefusalAndWorkOnceThreadsStart)
{
    const std::string path = ScratchFolder() / "matches.csv";
    mRefusal.emplace();
    const auto refusedQuery = Search();
    ASSERT_NE(refusedQuery, nullptr);
    EXPECT_THAT(refusedQuery->GetStatus().mFailure, HasSubstr(kRefusal));
    SearchExport refusedExport(refusedQuery, path, 0, mSettings.mDigitalSampleRateHz);
    EXPECT_THAT(refusedExport.Wait(), HasSubstr(kRefusal));
    EXPECT_FALSE(std::filesystem::exists(path));

    mRefusal->Release();
    const auto query = Search();
    ASSERT_TRUE(Eventually([&] { return query->GetStatus().mIsComplete; }));
    EXPECT_EQ(query->GetStatus().mMatchCount, CountFrames());
    SearchExport written(query, path, 0, mSettings.mDigitalSampleRateHz);
    EXPECT_EQ(written.Wait(), "");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(RefusedThreadStartsTest, LoadKeepsTheSamplesAndTellsWhyItsAnalyzerDidNotRun)
{
    const std::uint64_t decoded = CountFrames();
    const std::string path = ScratchFolder() / "kept.vorskdata";
    ApiClientSettingsPc client;
    mApi.SaveFile(path, client);
    FlatCaptureSettings capture;

    mRefusal.emplace();
    const std::uint32_t refused = mApi.LoadFile(path, capture, client);
    ASSERT_NE(refused, 0u);
    mApi.SetActiveSession(refused);
    const std::uint32_t loadedAnalyzer = mApi.GetAnalyzers().begin()->first;
    WaitForAnalyzer(loadedAnalyzer);
    EXPECT_THAT(mApi.GetAnalyzerFailure(loadedAnalyzer), HasSubstr(kRefusal));
    EXPECT_EQ(mApi.ActiveSession()->GetCaptureSettings().mNumSamples, mSettings.mNumSamples);

    mRefusal->Release();
    mApi.SetActiveSession(mApi.LoadFile(path, capture, client));
    mAnalyzer = mApi.GetAnalyzers().begin()->first;
    WaitForAnalyzer(mAnalyzer);
    EXPECT_EQ(mApi.GetAnalyzerFailure(mAnalyzer), "");
    EXPECT_EQ(CountFrames(), decoded);
}

} // namespace
