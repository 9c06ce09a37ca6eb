#include "core/analyzers/AnalyzerRunWatch.h"
#include "core/session/ServerSession.h"
#include "support/core/CoreFixture.h"
#include "support/platform/ScratchFolder.h"

#include <vorsk/Analyzer.h>
#include <vorsk/AnalyzerResults.h>
#include <vorsk/AnalyzerSettings.h>

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Key;
using testing::Pair;

constexpr std::uint64_t kSamplesPerBit = 10;

// The byte 0x55 at the serial analyzer's default rate, three times on channel 0: from samples 100, 300 and 500.
HandMadeCapture ThreeSerialBytes()
{
    Signal line{.mInitialLevel = 1, .mEdges = {}};
    for (const std::uint64_t start : {100, 300, 500}) {
        for (std::uint64_t bit = 0; bit < 10; ++bit)
            line.mEdges.push_back(start + bit * kSamplesPerBit);
    }
    return {.mSampleRateHz = 115'200 * kSamplesPerBit, .mSampleCount = 700, .mSignals = {line, {}}};
}

class AnalyzerOperationsTest : public testing::Test, protected CoreFixture {
protected:
    std::uint64_t CountFrames(std::uint32_t index, std::int64_t start = -1000, std::int64_t end = INT64_MAX)
    {
        std::uint64_t first = 0, last = 0;
        return mApi.GetAnalyzerFramesInRange(index, start, end, first, last) ? last - first : 0;
    }

    void EditFirstChannel(std::uint32_t index, const Channel& channel)
    {
        static_cast<AnalyzerSettingInterfaceChannel*>(mApi.GetAnalyzerSettingInterface(index, 0))->SetChannel(channel);
    }

    std::string mError;
};

TEST_F(AnalyzerOperationsTest, GivesTheIndexAboveTheHighestInUse)
{
    for (const bool inSession : {false, true}) {
        if (inSession)
            AddCapture(ThreeSerialBytes());
        for (const std::uint32_t expected : {1, 2, 3})
            EXPECT_EQ(mApi.AddAnalyzer("SPI"), expected);
        // A new analyzer is likely to lie where the removed one did.
        mApi.RemoveAnalyzer(3);
        EXPECT_EQ(mApi.AddAnalyzer("SPI"), 3u);
        mApi.RemoveAnalyzer(2);
        EXPECT_EQ(mApi.AddAnalyzer("I2C"), 4u);
        EXPECT_THAT(mApi.GetAnalyzers(), ElementsAre(Pair(1, "SPI"), Pair(3, "SPI"), Pair(4, "I2C")));
    }
    mApi.DeleteAllAnalyzers(mApi.GetActiveSessionId());
    EXPECT_THAT(mApi.GetAnalyzers(), IsEmpty());
    EXPECT_EQ(mApi.GetSessionAnalyzers(0).size(), 3u);
}

TEST_F(AnalyzerOperationsTest, ShowsFramesAndMarkersFromWhereItWasStarted)
{
    AddCapture(ThreeSerialBytes());
    const std::uint32_t index = AddAnalyzer("Async Serial", {0});
    EXPECT_EQ(CountFrames(index), 3u);
    EXPECT_TRUE(mApi.DoAnalyzerBubblesAppearOnChannel(index, Ch(0)));
    EXPECT_FALSE(mApi.DoAnalyzerMarkersAppearOnChannel(index, Ch(1)));
    EXPECT_GE(mApi.GetAnalyzerLastProcessedSample(index), 600u);

    std::uint64_t start = 0, end = 0;
    EXPECT_THAT(mApi.GetAnalyzerBubbleText(index, 1, Ch(0), DisplayBase::Decimal, start, end), testing::Contains("85"));
    EXPECT_EQ(start, 300u);
    EXPECT_EQ(CountFrames(index, 250, 299), 0u);
    EXPECT_EQ(CountFrames(index, 250, 300), 1u) << "the end of a range is inclusive";

    std::uint64_t first = 0, last = 0, sample = 0;
    MarkerType type{};
    ASSERT_TRUE(mApi.GetAnalyzerMarkersInRange(index, Ch(0), 300, 400, first, last));
    EXPECT_EQ((last - first) * 3, mApi.GetNumAnalyzerMarkers(index, Ch(0)));
    mApi.GetAnalyzerMarker(index, Ch(0), first, type, sample);
    EXPECT_TRUE(sample >= start && sample <= end) << sample;

    mApi.StartAnalyzerAt(index, 250);
    WaitForAnalyzer(index);
    EXPECT_EQ(CountFrames(index), 2u);
}

// Only a file can hold such a capture: no device has analog channels.
TEST_F(AnalyzerOperationsTest, ConvertsToTheTimeBaseOfACaptureWithAFasterAnalogRate)
{
    const HandMadeCapture bytes = ThreeSerialBytes();
    CaptureSettings settings = DemoSettings(DeviceType::Vorsk, bytes.mSampleRateHz, 0);
    settings.mAnalogSampleRateHz = 5 * bytes.mSampleRateHz;
    const auto session = std::make_shared<ServerSession>(settings, nullptr);
    const auto store =
        std::make_shared<DeviceCollection>(settings.mAnalogSampleRateHz, bytes.mSampleRateHz,
                                           session->mProgressManager.get(), session->mConditionManager.get());
    store->AddDevice(settings.mDeviceId, settings.mChannels, bytes.mSampleRateHz, settings.mAnalogSampleRateHz,
                     PackingType::BytePerSample);
    store->FinishedAddingDevices();
    session->mProgressManager->SetCaptureSampleCounts(0, 5 * bytes.mSampleCount);
    store->AddData(PackSamples(std::vector(8, bytes.mSignals[0]), bytes.mSampleCount, PackingType::BytePerSample),
                   settings.mDeviceId);
    ASSERT_TRUE(Eventually([&] { return store->IsIdle(); }));
    store->StopWorkerThreads();
    session->mDeviceCollection = store;
    mApi.AddSession(session);

    const std::uint32_t index = AddAnalyzer("Async Serial", {0});
    mApi.StartAnalyzerAt(index, 5 * 250);
    WaitForAnalyzer(index);
    EXPECT_EQ(CountFrames(index), 2u);
    EXPECT_EQ(CountFrames(index, 5 * 290, 5 * 310), 1u);
    std::uint64_t start = 0, end = 0, marker = 0;
    MarkerType type{};
    mApi.GetAnalyzerBubbleText(index, 0, Ch(0), DisplayBase::Decimal, start, end);
    mApi.GetAnalyzerMarker(index, Ch(0), 0, type, marker);
    EXPECT_EQ(start, 5 * 300u);
    EXPECT_TRUE(marker >= start && marker <= end) << marker;
}

TEST_F(AnalyzerOperationsTest, RefusedSettingsKeepTheResultsAndUnfitOnesWithdrawThem)
{
    AddCapture(ThreeSerialBytes());
    const std::uint32_t index = AddAnalyzer("Async Serial", {0});

    EditFirstChannel(index, Channel());
    EXPECT_FALSE(mApi.ApplyAnalyzerSettings(index, mError));
    EXPECT_NE(mError, "");
    EXPECT_EQ(CountFrames(index), 3u);

    EditFirstChannel(index, Ch(7));
    EXPECT_TRUE(mApi.ApplyAnalyzerSettings(index, mError));
    EXPECT_TRUE(mApi.IsAnalyzerValid(index, {Channel(99, 7)}));
    EXPECT_FALSE(mApi.IsAnalyzerValid(index, {Ch(0), Channel(1, 7, ChannelDataType::Analog)}));
    for (const std::uint32_t withoutResults : {index, mApi.AddAnalyzer("SPI")}) {
        EXPECT_FALSE(mApi.IsAnalyzerValidWithResults(withoutResults));
        EXPECT_EQ(CountFrames(withoutResults), 0u);
        EXPECT_EQ(mApi.GetNumAnalyzerMarkers(withoutResults, Ch(0)), 0u);
        EXPECT_FALSE(mApi.StartAnalyzerExport(withoutResults, 0, "unwritten.csv", DisplayBase::Decimal));
    }
}

TEST_F(AnalyzerOperationsTest, MigrationStartsTheCopyInAFinishedSessionWhileAnotherCaptures)
{
    const std::uint32_t finished = AddCapture(ThreeSerialBytes());
    const std::uint32_t capturing =
        mApi.CreateNewCaptureSession(DemoSettings(DeviceType::Vorsk, 1'000'000, 1'000'000'000), nullptr);
    const std::uint32_t source = AddAnalyzer("Async Serial", {0});
    mApi.SetAnalyzerDisplayBase(source, DisplayBase::Binary, false);
    const std::uint32_t copy = mApi.MigrateAnalyzer(capturing, finished, source, {}, 0);

    mApi.SetActiveSession(finished);
    WaitForAnalyzer(copy);
    EXPECT_EQ(CountFrames(copy), 3u);
    EXPECT_THAT(mApi.GetAnalyzerChannels(copy), ElementsAre(Key(Ch(0))));
    EXPECT_EQ(mApi.GetAnalyzerDisplayBase(copy, DisplayBase::Ascii, nullptr), DisplayBase::Binary);
}

TEST_F(AnalyzerOperationsTest, PendingAnalyzersFollowTheDeviceAndAskForTheHighestRate)
{
    const std::uint32_t i2c = AddAnalyzer("I2C", {0, 5});
    const std::uint32_t serial = AddAnalyzer("Async Serial", {1});
    mApi.UpdateAnalyzerChannels({0, 1}, 7);
    EXPECT_THAT(mApi.GetAnalyzerChannels(i2c), ElementsAre(Pair(Ch(5), "SCL"), Pair(Channel(7, 0), "SDA")));

    std::string name = "stale";
    EXPECT_EQ(mApi.GetRequiredSampleRate(name, {Ch(0)}), 0u);
    EXPECT_EQ(name, "");
    EXPECT_EQ(mApi.GetRequiredSampleRate(name, {Ch(0), Ch(1)}), mApi.GetAnalyzerMinimumSampleRate(serial));
    EXPECT_EQ(name, "Async Serial");
    EXPECT_EQ(mApi.GetRequiredSampleRate(name, {Ch(0), Ch(1), Ch(5)}),
              std::max(mApi.GetAnalyzerMinimumSampleRate(serial), mApi.GetAnalyzerMinimumSampleRate(i2c)));
}

TEST_F(AnalyzerOperationsTest, StoredAnalyzersComeBackExceptThoseWithoutAPlugin)
{
    AddAnalyzer("I2C", {0, 1});
    mApi.SetAnalyzerDisplayBase(AddAnalyzer("Async Serial", {0}), DisplayBase::Ascii, false);
    std::vector<std::string> names, texts;
    std::vector<bool> flags;
    std::vector<DisplayBase> bases;
    mApi.SaveAnalyzers(names, texts, flags, bases, true);
    names[0] = "Uninstalled %s";
    names.emplace_back("SPI"); // the other lists lack it

    AddCapture(ThreeSerialBytes());
    mApi.AddAnalyzer("SPI");
    mApi.LoadAnalyzers(names, texts, flags, bases);
    ASSERT_THAT(mApi.GetAnalyzers(), ElementsAre(Pair(1, "Async Serial")));
    WaitForAnalyzer(1);
    EXPECT_EQ(CountFrames(1), 3u);
    EXPECT_EQ(mApi.GetAnalyzerDisplayBase(1, DisplayBase::Binary, nullptr), DisplayBase::Ascii);
}

TEST_F(AnalyzerOperationsTest, ExportTellsSuccessFromFailure)
{
    AddCapture(ThreeSerialBytes());
    const std::uint32_t index = AddAnalyzer("Async Serial", {0});
    const AnalyzerExportOption option = mApi.GetAnalyzerExportOptions(index).at(0);
    EXPECT_THAT(option.mFileTypes, testing::Contains(Pair(testing::_, "csv")));

    for (const auto& [file, outcome] :
         {std::pair("a.csv", AnalyzerExportState::Succeeded), std::pair("none/a.csv", AnalyzerExportState::Failed)}) {
        const std::string path = ScratchFolder() / file;
        ASSERT_TRUE(mApi.StartAnalyzerExport(index, option.mId, path, DisplayBase::Decimal));
        ASSERT_TRUE(Eventually([&] { return mApi.GetAnalyzerExportProgress(index) == 1.0; }));
        EXPECT_EQ(mApi.GetAnalyzerExportState(index, mError), outcome);
        EXPECT_EQ(mError.empty(), std::filesystem::exists(path));
    }
}

TEST_F(AnalyzerOperationsTest, RestartAndRemovalEndAnExportThatFollowsTheRun)
{
    AddAnalyzer("Async Serial", {0});
    mApi.CreateNewCaptureSession(DemoSettings(DeviceType::Vorsk, 1'000'000, 1'000'000'000), nullptr);
    for (const bool remove : {false, true}) {
        ASSERT_TRUE(mApi.StartAnalyzerExport(1, 0, ScratchFolder() / "a.csv", DisplayBase::Decimal));
        remove ? mApi.RemoveAnalyzer(1) : mApi.StartAnalyzerAt(1, 0);
        EXPECT_EQ(mApi.GetAnalyzerExportState(1, mError), AnalyzerExportState::Cancelled);
        EXPECT_EQ(mApi.GetAnalyzerExportProgress(1), 1.0);
    }
}

TEST_F(AnalyzerOperationsTest, AnExportIsFollowedAndCancelledAfterItsSessionHasLeftTheScreen)
{
    AddAnalyzer("Async Serial", {0});
    mApi.CreateNewCaptureSession(DemoSettings(DeviceType::Vorsk, 1'000'000, 1'000'000'000), nullptr);
    ASSERT_TRUE(mApi.StartAnalyzerExport(1, 0, ScratchFolder() / "a.csv", DisplayBase::Decimal));

    mApi.SetActiveSession(0);
    EXPECT_LT(mApi.GetAnalyzerExportProgress(1), 1.0);
    EXPECT_EQ(mApi.GetAnalyzerExportState(1, mError), AnalyzerExportState::Running);
    // The cancel does not wait for a write of the export that is under way, as the progress window does.
    mApi.CancelAnalyzerExport(1);
    ASSERT_TRUE(Eventually([&] { return mApi.GetAnalyzerExportProgress(1) == 1.0; }));
    EXPECT_EQ(mApi.GetAnalyzerExportState(1, mError), AnalyzerExportState::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(ScratchFolder() / "a.csv"));
}

// Decodes nothing, and asks once to run again.
class SecondThoughts final : public Analyzer {
public:
    SecondThoughts() : Analyzer(std::make_unique<NoSettings>()) {}

    void Decode(DecodeRun&) override { ++mRuns; }
    std::uint32_t MinimumSampleRate() const override { return 0; }
    const char* Name() const override { return "Second thoughts"; }
    bool WantsRerun() override { return mRuns == 1; }

    std::atomic<int> mRuns = 0;

private:
    struct NoSettings : AnalyzerSettings {};
    struct NoResults : AnalyzerResults {
        NoResults() : AnalyzerResults({}, {}) {}
        std::vector<std::string> BubbleTexts(const Frame&, const Channel&, DisplayBase) const override { return {}; }
        void Export(ExportJob&) const override {}
    };

    std::unique_ptr<AnalyzerResults> MakeResults() const override { return std::make_unique<NoResults>(); }
};

TEST_F(AnalyzerOperationsTest, RunsAgainWhenAskedBeforeItIsDone)
{
    AddCapture(ThreeSerialBytes());
    const auto analyzer = std::make_shared<SecondThoughts>();
    const std::uint32_t index = mApi.ActiveSession()->AddAnalyzer(analyzer);
    mApi.StartAnalyzerAt(index, 0);
    WaitForAnalyzer(index);
    EXPECT_EQ(analyzer->mRuns, 2);
    EXPECT_FALSE(mApi.IsAnalyzerValidWithResults(index)) << "only an Analyzer2 can be searched";
}

TEST(AnalyzerRunWatchTest, SettlesAtTheEndOrAfterStandingStill)
{
    const AnalyzerRunWatch::Clock::time_point start(1h);
    AnalyzerRunWatch run;
    EXPECT_FALSE(run.HasSettled(0.0, start));
    EXPECT_FALSE(run.HasSettled(0.5, start + 5s));
    EXPECT_FALSE(run.HasSettled(0.5, start + 6999ms));
    EXPECT_TRUE(run.HasSettled(0.5, start + 7s));
    EXPECT_FALSE(run.HasSettled(0.6, start + 8s));
    EXPECT_TRUE(run.HasSettled(1.0, start + 8s));
}

} // namespace
