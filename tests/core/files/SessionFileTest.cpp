#include "BoostWrittenFiles.h"
#include "SessionFileFixture.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/SessionFile.h"
#include "core/session/ServerSession.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <sstream>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class SessionFileTest : public SessionFileFixture {
protected:
    // What every format keeps, against the first session and its content.
    void ExpectSameSession(const SessionFileContent& original)
    {
        const auto saved = mApi.GetSessionById(1);
        const auto loaded = mApi.ActiveSession();
        ASSERT_NE(loaded, saved);
        EXPECT_EQ(CaptureSettings(mCapture), saved->mCaptureSettings);
        EXPECT_EQ(loaded->mCaptureSettings, saved->mCaptureSettings);
        EXPECT_EQ(mApi.GetStartingSample(), original.mProgress.mFirstSample);
        EXPECT_EQ(mApi.GetTriggerSample(), original.mProgress.mTriggerSample);
        EXPECT_EQ(mApi.GetEndingSample(), original.mProgress.mTargetSample);
        EXPECT_EQ(loaded->mProgressManager->GetDataSourceProgress(saved->mCaptureSettings.mDeviceId).mSamplesProcessed,
                  saved->GetOverallProgress().mSamplesProcessed);
        for (const Channel& channel : saved->GetCaptureChannels()) {
            const Signal expected = ReadSignal(*saved->mDeviceCollection->GetBitCollection(channel));
            const Signal signal = ReadSignal(*loaded->mDeviceCollection->GetBitCollection(channel));
            EXPECT_EQ(signal.mInitialLevel, expected.mInitialLevel);
            EXPECT_TRUE(signal.mEdges == expected.mEdges);
        }

        EXPECT_EQ(mClient.mZoom, original.mClient.mZoom);
        EXPECT_EQ(mClient.mPan, original.mClient.mPan);
        EXPECT_EQ(mClient.mChannelDisplaySettings, original.mClient.mChannelDisplaySettings);
        EXPECT_EQ(mClient.mMetaDataSettings, original.mClient.mMetaDataSettings);
        EXPECT_EQ(*mClient.mTriggerSetup, *original.mClient.mTriggerSetup);
    }

    void ExpectDecodingAnalyzer(DisplayBase base, bool usesSystemBase)
    {
        ASSERT_THAT(mApi.GetAnalyzers(), ElementsAre(Pair(1, "I2C")));
        EXPECT_EQ(mApi.GetAnalyzerChannels(1).size(), 2u);
        bool usesSystem = !usesSystemBase;
        EXPECT_EQ(mApi.GetAnalyzerDisplayBase(1, DisplayBase::Decimal, &usesSystem), base);
        EXPECT_EQ(usesSystem, usesSystemBase);
        WaitForAnalyzer(1);
        EXPECT_TRUE(mApi.IsAnalyzerValidWithResults(1));
    }
};

TEST_F(SessionFileTest, SaveLoadSaveKeepsEverything)
{
    // The first channel has several chunks, of which the first two were freed before the trigger.
    AddFurnishedSession({.mSampleCount = 1'000'000,
                         .mSignals = {PeriodicSignal(5, 5, 180'000), RandomSignal(2, 1, 400, 1'000'000), {}},
                         .mFirstSample = 400'000,
                         .mTriggerSample = 450'000});
    mClient.mChannelDisplaySettings[Ch(2)].mSizeScale = 4;
    mClient.mTriggerSetup->SetPulseWidth(1e-6, 2.5e-3);
    const std::string bytes = Save();
    const SessionFileContent original = [&] {
        SessionFileContent content;
        content.mClient = std::exchange(mClient, {});
        content.mProgress = mApi.ActiveSession()->mProgressManager->GetRecord();
        return content;
    }();

    ASSERT_EQ(Load(bytes), 2u);
    EXPECT_EQ(mApi.GetActiveSessionId(), 2u);
    ExpectSameSession(original);
    ExpectDecodingAnalyzer(DisplayBase::Ascii, false);
    EXPECT_GT(mApi.GetDeviceCollection()->GetRecord().mDevices[0]->mBitCollections[0]->mRle7Data.GetBeginning(),
              2 * kChunkSize);
    EXPECT_THAT(mClient.mAnalyzerLabels, ElementsAre("Sensor bus"));
    EXPECT_EQ(mClient.mBookmarkList.at(0).first->GetRange(), std::make_pair(-5L, 900L));
    EXPECT_EQ(mClient.mBookmarkList.at(0).second, 3);
    EXPECT_EQ(mClient.mTimingMarkerList.at(0).first->GetT2(), 640);
    EXPECT_EQ(mClient.mMeasurementList.at(0).first->GetChannel(), Ch(0));
    EXPECT_TRUE(mClient.mMeasurementList.at(0).first->IsMeasurementEnabled(MeasurementId::RisingEdges));
    EXPECT_TRUE(Save() == bytes);
}

TEST_F(SessionFileTest, CapturesOfBothDevicesLoadAgain)
{
    for (const DeviceType type : {DeviceType::Vorsk, DeviceType::Vorsk16}) {
        CaptureSettings settings = DemoSettings(type, 4'000'000, 100'003);
        settings.mPreTriggerBufferSize = 10;
        mClient.mTriggerSetup = std::make_shared<TriggerSettings>();
        mClient.mTriggerSetup->setTriggerChannel(settings.mChannels[3]);
        CaptureDemo(settings, mClient.mTriggerSetup);

        const std::string bytes = Save();
        ASSERT_NE(Load(bytes), 0u);
        EXPECT_EQ(CaptureSettings(mCapture), settings);
        EXPECT_TRUE(Save() == bytes);
    }
}

TEST_F(SessionFileTest, FramingIsBoostsByteForByte)
{
    const SessionFileContent furnished = FurnishedContent();
    EXPECT_EQ(Save(), WriteCurrentLayout(furnished));
    EXPECT_THAT(Save(), testing::StartsWith("\x7F\x01\x0A\x01\x0A"
                                            "Data save2\x01\x0B\x01T"));

    // Classes that do not occur take no id, but that of a null pointer does.
    SessionFileContent bare = furnished;
    bare.mAnalyzers = {};
    bare.mClient = {};
    bare.mClient.mMeasurementList = furnished.mClient.mMeasurementList;
    std::ostringstream stream;
    WriteSessionFile(stream, bare);
    EXPECT_EQ(stream.str(), WriteCurrentLayout(bare));
}

TEST_F(SessionFileTest, AnalyzersWithoutAPluginAreDroppedWithTheirLabels)
{
    SessionFileContent content = FurnishedContent();
    content.mAnalyzers = {{"SPI", "Gone", "I2C"},
                          {"", "", content.mAnalyzers.mSettingsTexts[0]},
                          {true, true, false},
                          {DisplayBase::Binary, DisplayBase::Binary, DisplayBase::Ascii}};
    content.mClient.mAnalyzerLabels = {"first", "second", "third"};

    ASSERT_NE(Load(WriteCurrentLayout(content)), 0u);
    EXPECT_THAT(mApi.GetAnalyzers(), ElementsAre(Pair(1, "SPI"), Pair(2, "I2C")));
    EXPECT_THAT(mClient.mAnalyzerLabels, ElementsAre("first", "third"));
    EXPECT_EQ(mApi.GetAnalyzerDisplayBase(2, DisplayBase::Decimal, nullptr), DisplayBase::Ascii);
}

TEST_F(SessionFileTest, OlderAndNewerVersionsLoad)
{
    const SessionFileContent content = FurnishedContent();
    for (const std::uint32_t version : {1, 9, 10, 12}) {
        SCOPED_TRACE(version);
        ASSERT_NE(Load(version < 11 ? WriteOlderLayout(content, version) : WriteCurrentLayout(content, version)), 0u);
        ExpectSameSession(content);
        ExpectDecodingAnalyzer(DisplayBase::Ascii, false);
        EXPECT_THAT(mClient.mAnalyzerLabels, ElementsAre(version < 10 ? "I2C" : "Sensor bus"));
        EXPECT_EQ(mClient.mBookmarkList.size(), version < 11 ? 0u : 2u);
    }
}

TEST_F(SessionFileTest, TheXmlFormatLoads)
{
    SessionFileContent content = FurnishedContent();
    ASSERT_NE(Load(WriteXmlFormat(content, XmlForm::Late)), 0u);
    ExpectSameSession(content);
    ExpectDecodingAnalyzer(DisplayBase::Ascii, false);
    EXPECT_TRUE(mClient.mLabelsMinimized);
    EXPECT_NE(Load(Save()), 0u) << "it can be saved in the current format";

    // The samples' rate wins.
    content.mCapture.mDigitalSampleRateHz = 12'000'000;
    std::string early = WriteXmlFormat(content, XmlForm::Early);
    ASSERT_NE(Load(early), 0u);
    ExpectSameSession(content);
    ExpectDecodingAnalyzer(DisplayBase::Decimal, true);
    EXPECT_FALSE(mClient.mLabelsMinimized);

    early[early.find("SessionAnalyzers")] = 'X';
    ASSERT_NE(Load(early), 0u);
    ExpectSameSession(content);
    EXPECT_THAT(mApi.GetAnalyzers(), IsEmpty());
}

TEST_F(SessionFileTest, AFileWrittenBeforeEncodingEndedIsAFinishedCapture)
{
    SessionFileContent content = FurnishedContent();
    const std::uint64_t end = std::exchange(content.mProgress.mTargetSample, UINT64_MAX);
    content.mConditions = {};

    ASSERT_NE(Load(WriteCurrentLayout(content)), 0u);
    EXPECT_EQ(mApi.GetEndingSample(), end);
    EXPECT_THAT(mApi.ActiveSession()->mConditionManager->GetRecord(), testing::Each(true));
    ExpectDecodingAnalyzer(DisplayBase::Ascii, false);
}

TEST_F(SessionFileTest, WhatIsNoSessionIsRefusedAndChangesNothing)
{
    using Content = SessionFileContent&;
    const std::pair<const char*, void (*)(Content)> faults[] = {
        {"rate 0", [](Content c) { c.mCapture.mDigitalSampleRateHz = c.mSamples.mCollectionSampleRateHz = 0; }},
        {"two rates", [](Content c) { c.mCapture.mDigitalSampleRateHz = 1; }},
        {"no time base", [](Content c) { c.mCapture.mAnalogSampleRateHz = 4'000'000'007; }},
        {"other time base", [](Content c) { c.mCapture.mAnalogSampleRateHz = 48'000'000; }},
        {"device type", [](Content c) { c.mCapture.mDeviceType = DeviceType::None; }},
        {"no channels", [](Content c) { c.mCapture.mChannels.clear(); }},
        {"unstored channel", [](Content c) { c.mCapture.mChannels[1].mChannelIndex = 7; }},
        {"channel twice", [](Content c) { c.mCapture.mChannels[1].mChannelIndex = 0; }},
        {"other device", [](Content c) { ++c.mCapture.mDeviceId.mDeviceId; }},
        {"foreign source",
         [](Content c) {
             c.mProgress.mDataSources[{9, DeviceType::Vorsk}] = {600, 600, 0};
         }},
        {"endless source", [](Content c) { c.mProgress.mDataSources.begin()->second.mSamplesCollected = UINT64_MAX; }},
        {"null device", [](Content c) { c.mSamples.mDevices[0] = nullptr; }},
        {"broken runs", [](Content c) { c.mSamples.mDevices[0]->mBitCollections[0]->mBitState ^= 1; }},
        {"labels", [](Content c) { c.mClient.mAnalyzerLabels.clear(); }},
        {"analyzer lists", [](Content c) { c.mAnalyzers.mSettingsTexts.clear(); }},
        {"display base", [](Content c) { c.mAnalyzers.mDisplayBases[0] = DisplayBase{5}; }},
        {"null trigger", [](Content c) { c.mClient.mTriggerSetup = nullptr; }},
        {"trigger type", [](Content c) { c.mClient.mTriggerSetup->setTriggerType(TriggerType{4}); }},
        {"null bookmark", [](Content c) { c.mClient.mBookmarkList[1].first = nullptr; }},
        {"null markers", [](Content c) { c.mClient.mTimingMarkerList[0].first = nullptr; }},
        {"far marker", [](Content c) { c.mClient.mTimingMarkerList[0].first->SetT1(INT64_MIN); }},
        {"null measurement", [](Content c) { c.mClient.mMeasurementList[0].first = nullptr; }},
        {"measurement id",
         [](Content c) { c.mClient.mMeasurementList[0].first->ToggleMeasurement(MeasurementId{17}); }},
        {"measured channel",
         [](Content c) {
             c.mClient.mMeasurementList[0].first->SetSamples(0, 0, 0, {1, 5}, false);
         }},
    };
    SessionFileContent twoSources = FurnishedContent();
    const std::string good = Save();
    mClient = {};

    for (const auto& [name, spoil] : faults) {
        std::istringstream stream(good);
        SessionFileContent content = ReadSessionFile(stream, true);
        spoil(content);
        EXPECT_EQ(Load(WriteCurrentLayout(content)), 0u) << name;
    }
    twoSources.mProgress.mDataSources[{2, DeviceType::Vorsk}] = {};
    EXPECT_EQ(Load(WriteOlderLayout(twoSources, 10)), 0u);
    EXPECT_EQ(Load(std::string(good).replace(good.find("\x01T"), 2, 1, '\0')), 0u) << "another platform";
    EXPECT_EQ(mApi.LoadFile(ScratchFolder(), mCapture, mClient), 0u);
    ASSERT_EQ(mkfifo((ScratchFolder() / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(mApi.LoadFile(ScratchFolder() / "pipe", mCapture, mClient), 0u);

    EXPECT_EQ(mApi.GetActiveSessionId(), 1u);
    EXPECT_EQ(mClient.mTriggerSetup, nullptr);
    EXPECT_EQ(Load(good), 2u);
}

TEST_F(SessionFileTest, AFailedSaveLeavesTheEarlierFile)
{
    AddFurnishedSession();
    const std::string earlier = Save();
    const auto failsWith = [](const char* reason) {
        return testing::ThrowsMessage<std::exception>(testing::HasSubstr(reason));
    };
    EXPECT_THAT([&] { mApi.SaveFile(ScratchFolder() / "nowhere/a.vorskdata", mClient); }, failsWith("No such file"));
    EXPECT_THROW(mApi.SaveFile(Path(), ApiClientSettings()), std::bad_cast);

    for (const std::filesystem::path& readOnly :
         {std::filesystem::path(Path()), std::filesystem::path(ScratchFolder())}) {
        using std::filesystem::perms, std::filesystem::perm_options;
        std::filesystem::permissions(readOnly, perms::owner_write, perm_options::remove);
        EXPECT_THAT([&] { RunWithoutPrivileges([&] { Save(); }); }, failsWith("Permission denied")) << readOnly;
        std::filesystem::permissions(readOnly, perms::owner_write, perm_options::add);
    }

    // The limit stands for a full disk. It is met in the middle of the samples.
    AddFurnishedSession({.mSampleCount = 3'000'000, .mSignals = {PeriodicSignal(5, 5, 500'000), {}, {}}});
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit small{1'000'000, original.rlim_max};
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    EXPECT_THAT([&] { Save(); }, failsWith("File too large"));
    setrlimit(RLIMIT_FSIZE, &original);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(ReadWholeFile(Path()), earlier);
    EXPECT_EQ(FileNamesIn(ScratchFolder()).size(), 1u);
}

} // namespace
