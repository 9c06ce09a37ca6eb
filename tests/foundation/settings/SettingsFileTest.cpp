#include "foundation/Environment.h"
#include "foundation/debug/RecentLines.h"
#include "foundation/settings/Settings.h"
#include "foundation/settings/StoredSettings.h"
#include "support/foundation/DecimalCommaLocale.h"
#include "support/platform/FullFileSystem.h"
#include "support/platform/ScratchFolder.h"

#include <QXmlStreamReader>
#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <random>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

std::string Element(const std::string& name, const std::string& content, const std::string& attributes = "")
{
    return "<" + name + (attributes.empty() ? "" : " ") + attributes + ">" + content + "</" + name + ">\r\n";
}

std::string Record(const std::string& name, int version, const std::string& content)
{
    return Element(name, content, "class_id=\"1\" tracking_level=\"0\" version=\"" + std::to_string(version) + "\"");
}

// Elements of plain values, from "name=value name=value".
std::string Values(const QString& pairs)
{
    std::string text;
    for (const QString& pair : pairs.split(' '))
        text += Element(pair.section('=', 0, 0).toStdString(), pair.section('=', 1).toStdString());
    return text;
}

std::string List(const std::string& name, const std::vector<std::string>& items = {})
{
    std::string text = Element("count", std::to_string(items.size())) + Element("item_version", "0");
    for (const std::string& item : items)
        text += item;
    return Element(name, text);
}

std::string OldChannel(const std::string& name, int index)
{
    return Record(name, 4,
                  Values("upper_device_id=1 lower_device_id=2") + Element("mChannelIndex", std::to_string(index)));
}

// A falling edge on channel 3 with channel 1 high and channel 2 low.
std::string OldFinder()
{
    const std::string condition = Values("mNextStateIndex=4294967295") + OldChannel("mEdgeChannel", 3) +
                                  Values("mPosedge=0") + List("mLowChannels", {OldChannel("item", 2)}) +
                                  List("mHighChannels", {OldChannel("item", 1)});
    const std::string state =
        Values("mName=State mNumRepeats=0 mNextStateOnRepeat=-2 mDelay=0 mNextStateOnDelay=4294967294") +
        List("mEdgeConditions", {Record("item", 11, condition)});
    const std::string finder = Values("mName=Finder mUse=1 mUseAsSoftwareTrigger=1 mUseAsHardwareTrigger=0") +
                               List("mStates", {Record("item", 11, state)});
    return Record("mCaptureFinder", 1, Record("px", 11, finder));
}

std::string OldCaptureSetUp()
{
    const std::string row = Values("mR=1 mG=2 mB=3 mA=4 mDisplayIndex=6 mLabel=CLK mMinimized=0 mInvertData=0");
    return OldFinder() + Values("mCaptureDeviceId=99") + List("mCaptureActiveChannels", {OldChannel("item", 0)}) +
           List("mCaptureChannelSettings", {Record("item", 0, OldChannel("first", 5) + Record("second", 10, row))}) +
           Record(
               "mCaptureMetaDataPanelSettings", 10,
               Values("mShowWidth=1 mShowPeriod=1 mShowDutyCycle=0 mShowFrequency=1 mShowByte=0 mShowTimingMarkers=1 "
                      "mShowError=0 mT1Active=1 mT2Active=0 mT1Sample=18446744073709551615 mT2Sample=0")) +
           Values("mCaptureMinimizeChannelLabels=0 mCaptureHideFinders=0 mDisplayBase=2 mCaptureSampleRateHz=500000 "
                  "mCaptureNumSamples=77 mCapturePreTriggerBufferSize=123") +
           Record("mDataExportSettings", 10,
                  Values("mExportAllChannels=1") + List("mChannelsToExport") +
                      Values("mSamplesRageType=2 mStartingTime=0 mEndingTime=1.5 mStartingSampleInclusive=0 "
                             "mEndingSampleInclusive=0 mDataExportType=1 mCsvIncludeHeaders=0 mCsvDelimiterType=0 "
                             "mCsvOutputMode=1 mCsvTimestampType=0 mCsvDensity=1 mCsvDisplayBase=0 mDataType=2 "
                             "mBinaryOutputMode=0 mBinaryBitShifting=0 mBinaryOutputWordSize=0 mFileName=")) +
           Values("mVorsk16Use5Volts=1") + List("mAnalyzerSaveNames", {Element("item", "SPI")}) +
           List("mAnalyzerSaveData", {Element("item", "text")}) +
           Element("mAnalyzerSaveUseSystemDisplayBase", Values("count=1 item=0")) +
           List("mAnalyzerSaveDisplayBase", {Element("item", "1")}) + List("mVorsk16ChannelSelection");
}

// A file as the program of that class version wrote it.
std::string OldFile(int version)
{
    std::string text =
        Values(
            "mWindowTopLeftXPosition=10 mWindowTopLeftYPosition=20 mWindowWidth=300 mWindowHeight=400 mMaximixed=1") +
        Record("mLocale", 0, Values("first=de second=Deutsch")) +
        Values("mVorskHardwareHasRun=1 mRunCount=17 mLowerSampleRateOnError=1 mDontShowScreenshotRegionMessageBox=0 "
               "mAllowInternetAccess=0 mAskToChangeChannelNamesOnAnalyzerEdit=1 mProgressShowMoreDetail=1 "
               "mUsePngByDefault=0");
    const auto add = [&](int first, int last, const std::string& elements) {
        if (version >= first && version <= last)
            text += elements;
    };
    add(1, 10, Values("mShowArrowKeysNotification=1"));
    add(1, 2, Values("mAnalyzerExportDefaultTxt=1"));
    add(1, 10, Values("mDefaultSaveAsPath=/captures"));
    add(2, 10, List("mErrorFilesToIgnore") + Values("mAnimateZoom=0 mPostCaptureViewBehavior=2 mUseAeroGlass=1"));
    add(3, 10, List("mAnalyzerExportDefaultExtension") + Values("mDeveloperAnalyzerFolder=/plugins"));
    add(5, 10, OldCaptureSetUp());
    add(6, 10, Values("mInstallationId={old}"));
    add(7, 10, Values("mVorsk16LedBehavior=2 mEnableSingleClickToZoom=0 mEnableLargeNumSamples=1"));
    add(8, 10, Values("mTcpSocketServerPort=4000"));
    add(9, 10, Values("mEnableSocketServer=1"));
    add(10, 10, List("mAnalyzerSavedClientName", {Element("item", "Flash")}));
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>\r\n<!DOCTYPE boost_serialization>\r\n" +
           Element("boost_serialization", Record("Settings", version, text),
                   "signature=\"serialization::archive\" version=\"10\"");
}

// Has an entry in every kind of container.
std::string FullFile()
{
    StoredSettings stored;
    stored.ReadXml(OldFile(10));
    stored.mErrorFilesToIgnore = {"/errors/<a&b>.txt"};
    stored.mAnalyzerExportDefaultExtension["SPI"][1] = {"Text", "txt"};
    stored.mDeviceConfigurations = {std::make_shared<DeviceConfiguration>(DeviceId(42, DeviceType::Vorsk16), false),
                                    std::make_shared<DeviceConfiguration>(DeviceId(7, DeviceType::Vorsk), true)};
    stored.mSavedDeviceSettings[DeviceType::Vorsk16] = {500'000, 0, {true, false}, {false, false}, 0, 1};
    stored.mDuration = {0.29, 0.001, 123'456'789'012, RecordingType::BySampleCount};
    stored.mInstantaneousSettings->mFrequency = false;
    stored.mEnableProtocolSearch = false;
    return stored.ToXml();
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    return text.replace(text.find(from), from.size(), to);
}

class SettingsFile : public testing::Test {
protected:
    Settings& Load(const std::string& text)
    {
        WriteWholeFile(mPath, text);
        mSettings.emplace(mPath).Load();
        return *mSettings;
    }

    const fs::path mPath = ScratchFolder() / "settings.xml";
    std::optional<Settings> mSettings;
};

} // namespace

TEST_F(SettingsFile, AFirstStartWritesEveryElementInOrderAndASecondKeepsTheId)
{
    const std::string id = Settings::GetInstance().GetInstallationId();
    EXPECT_THAT(id, testing::MatchesRegex("\\{[0-9a-f]{8}(-[0-9a-f]{4}){3}-[0-9a-f]{12}\\}"));

    QXmlStreamReader xml(QByteArray::fromStdString(
        ReadWholeFile(Environment::Instance().GetSavedDataPath().filesystemPath() / "settings.xml")));
    ASSERT_TRUE(xml.readNextStartElement() && xml.readNextStartElement());
    EXPECT_TRUE(xml.name() == u"Settings" && xml.attributes().value("version") == u"11");
    QStringList names;
    for (; xml.readNextStartElement(); xml.skipCurrentElement())
        names << xml.name().toString();
    EXPECT_EQ(
        names.join(' ').toStdString(),
        "mWindowTopLeftXPosition mWindowTopLeftYPosition mWindowWidth mWindowHeight mMaximixed mLocale "
        "mVorskHardwareHasRun mRunCount mLowerSampleRateOnError mDontShowScreenshotRegionMessageBox "
        "mAllowInternetAccess mAskToChangeChannelNamesOnAnalyzerEdit mProgressShowMoreDetail mUsePngByDefault "
        "mShowArrowKeysNotification mDefaultSaveAsPath mErrorFilesToIgnore mAnimateZoom mPostCaptureViewBehavior "
        "mUseAeroGlass mAnalyzerExportDefaultExtension mDeveloperAnalyzerFolder mCaptureChannelSettings "
        "mCaptureMetaDataPanelSettings mCaptureMinimizeChannelLabels mCaptureHideFinders mDisplayBase "
        "mCapturePreTriggerBufferSize mDataExportSettings mVorsk16Use5Volts mAnalyzerSaveNames mAnalyzerSaveData "
        "mAnalyzerSaveUseSystemDisplayBase mAnalyzerSaveDisplayBase mVorsk16ChannelSelection mInstallationId "
        "mVorsk16LedBehavior mEnableSingleClickToZoom mEnableLargeNumSamples mTcpSocketServerPort "
        "mEnableSocketServer mAnalyzerSavedClientName mDeviceConfigurations mCaptureDeviceId mSavedDeviceSettings "
        "mSampleTimeSignificand mSampleUnitScale mCaptureTriggerSettings mInstantaneousSettings mRecordingSamples "
        "mRecordingType mEnableProtocolSearch");

    Settings::DeleteInstance();
    EXPECT_EQ(Settings::GetInstance().GetInstallationId(), id);
}

TEST_F(SettingsFile, LoadingAndSavingChangesNothingInAnyLocale)
{
    const std::string text = FullFile();
    const DecimalCommaLocale locale;
    Settings& settings = Load(text);
    EXPECT_EQ(settings.GetCaptureDuration(),
              (CaptureDuration{0.29, 0.001, 123'456'789'012, RecordingType::BySampleCount}));
    fs::remove(mPath);
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(ReadWholeFile(mPath), text);
}

TEST_F(SettingsFile, EachOlderVersionGivesWhatItHasAndDefaultsTheRest)
{
    for (int version = 0; version <= 10; ++version) {
        SCOPED_TRACE(version);
        EXPECT_TRUE(StoredSettings().ReadXml(OldFile(version)));
        Settings& settings = Load(OldFile(version));
        EXPECT_EQ(settings.GetWindowGeometry(), (WindowGeometry{10, 20, 300, 400, true}));
        EXPECT_EQ(settings.GetDefaultSaveAsPath() == "/captures", version >= 1);
        EXPECT_EQ(settings.GetAnimateZoom(), version < 2);
        EXPECT_EQ(settings.GetDeveloperAnalyzerFolder(), version >= 3 ? "/plugins" : "");
        EXPECT_EQ(settings.GetInstallationId() == "{old}", version >= 6);
        EXPECT_EQ(settings.GetEnableLargeNumSamples(), version >= 7);
        EXPECT_EQ(settings.GetTcpSocketServerPort(), version >= 8 ? 4000u : 10429u);
        EXPECT_EQ(settings.GetEnableSocketServer(), version >= 9);
        const SavedAnalyzer analyzer{"SPI", "text", false, DisplayBase::Decimal, version >= 10 ? "Flash" : ""};
        EXPECT_EQ(settings.GetSavedAnalyzers(), std::vector(version >= 5 ? 1 : 0, analyzer));
    }
}

TEST_F(SettingsFile, AFileNotReadToItsEndIsKeptWholeBesideTheRewrite)
{
    const fs::path copy = fs::path(mPath) += ".damaged";
    const std::string text = FullFile();
    const std::string cut = text.substr(0, text.size() / 2);
    const std::string newer = Replaced(text, "</Settings>", "<mNew>1</mNew></Settings>");
    // Longer than the reader takes.
    const std::string huge = cut + std::string(65 << 20, 'x');
    for (const std::string& damaged : {cut, newer, huge}) {
        SCOPED_TRACE(damaged.size());
        WriteWholeFile(copy, "an older copy");
        RecentLines::Instance().Take([](std::string_view) {});
        Load(damaged);
        EXPECT_TRUE(ReadWholeFile(copy) == damaged);
        bool logged = false;
        RecentLines::Instance().Take(
            [&](std::string_view line) { logged = logged || line.find(copy.string()) != line.npos; });
        EXPECT_TRUE(logged);
        EXPECT_TRUE(StoredSettings().ReadXml(ReadWholeFile(mPath)));
    }

    fs::remove(copy);
    Load("");
    fs::remove(mPath);
    mSettings.emplace(mPath).Load();
    Load(text);
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(SettingsFile, OlderRecordsAndTheFinderMigrate)
{
    Settings& settings = Load(OldFile(10));
    constexpr std::uint64_t kDevice = 4'294'967'298;
    const TriggerSettings trigger = *settings.GetCaptureTriggerSettings();
    EXPECT_EQ(trigger.mTriggerType, TriggerType::FallingEdge);
    EXPECT_EQ(trigger.GetTriggerChannel(), Channel(kDevice, 3));
    EXPECT_THAT(trigger.GetRequiredHighChannels(), ElementsAre(Channel(kDevice, 1)));
    EXPECT_THAT(trigger.GetRequiredLowChannels(), ElementsAre(Channel(kDevice, 2)));
    EXPECT_EQ(settings.GetCaptureChannelSettings(), (ChannelSettingsMap{{{kDevice, 5}, {1, 2, 3, 4, 6, "CLK"}}}));
    EXPECT_EQ(settings.GetCaptureMetaDataPanelSettings().mT1Sample, UINT64_MAX);
    EXPECT_EQ(settings.GetDataExportSettings().mCsvDensity, CsvDensity::RowPerSample);
    EXPECT_EQ(settings.GetCaptureDeviceId(), DeviceId());
    EXPECT_EQ(settings.GetCaptureDuration(), CaptureDuration());
}

TEST_F(SettingsFile, ANewerOrUnfinishedFileIsTakenAndRewritten)
{
    const std::string text = FullFile();
    const std::string newer =
        Replaced(Replaced(text, "version=\"11\"", "version=\"12\""), "</Settings>", "<mNew>1</mNew></Settings>");
    for (const std::string& given : {newer, Replaced(text, "</boost_serialization>", "")}) {
        Load(given);
        EXPECT_EQ(ReadWholeFile(mPath), text);
    }
}

TEST_F(SettingsFile, WhatStandsBeforeACutSurvives)
{
    const std::string text = FullFile();
    const std::size_t analyzerNames = text.find("\n\t<mAnalyzerSaveNames");
    const std::size_t afterAnalyzerData = text.find("\n\t<mAnalyzerSaveUseSystemDisplayBase");
    const StoredSettings defaults;
    for (std::size_t cut = 0; cut < text.rfind('>'); ++cut) {
        StoredSettings stored = defaults;
        ASSERT_FALSE(stored.ReadXml(std::string_view(text).substr(0, cut))) << cut;
        if (cut % 11 != 0 || cut < text.find("\n\t<m"))
            continue;

        stored.Repair();
        const std::string rewritten = stored.ToXml();
        // Analyzers whose settings are lost are dropped, names included.
        const std::size_t whole = text.rfind("\n\t<m", cut < afterAnalyzerData ? std::min(cut, analyzerNames) : cut);
        ASSERT_EQ(rewritten.substr(0, whole), text.substr(0, whole)) << cut;
    }

    Settings& settings = Load(text.substr(0, text.find("<mName>Vorsk</mName>")));
    ASSERT_EQ(settings.GetDeviceConfigurations().size(), 1u);
    EXPECT_EQ(settings.GetDeviceConfigurations()[0]->GetName(), "Vorsk16");
    EXPECT_TRUE(StoredSettings().ReadXml(ReadWholeFile(mPath)));
}

TEST_F(SettingsFile, ChangedBytesNeverLeaveAnInvalidFile)
{
    constexpr std::string_view kReplacements = "0129-<>/\"& _x\xFF";
    std::mt19937 random(1);
    for (const std::string& original : {FullFile(), OldFile(10)}) {
        for (int round = 0; round < 400; ++round) {
            std::string text = original;
            // Every other round hits a number, which the reader is likelier to accept.
            const std::size_t from = random() % text.size();
            const std::size_t position =
                round % 2 ? from : std::min(text.find_first_of("0123456789", from), text.size() - 1);
            text[position] = kReplacements[random() % kReplacements.size()];

            StoredSettings stored;
            stored.ReadXml(text);
            stored.Repair();
            const std::string rewritten = stored.ToXml();
            StoredSettings again;
            ASSERT_TRUE(again.ReadXml(rewritten)) << text;
            again.Repair();
            ASSERT_EQ(again.ToXml(), rewritten);
        }
    }
}

TEST_F(SettingsFile, ValuesThatParseButCannotBeUsedAreReplaced)
{
    StoredSettings bad;
    bad.mRunCount = 5;
    bad.mWindowWidth = -4;
    bad.mDisplayBase = DisplayBase{9};
    bad.mPostCaptureViewBehavior = PostCaptureViewBehavior{-1};
    bad.mTcpSocketServerPort = 70'000;
    bad.mDuration.mSampleTimeSignificand = std::nan("");
    bad.mDataExportSettings.mBinaryOutputWordSize = BinaryWordSize{4};
    bad.mCaptureChannelSettings[{1, 0}].mSizeScale = 1e30;
    bad.mCaptureTriggerSettings = nullptr;
    bad.mInstantaneousSettings = nullptr;
    bad.mDeviceConfigurations = {nullptr, std::make_shared<DeviceConfiguration>()};
    bad.mAnalyzerSaveNames = {"SPI", "I2C"};
    bad.mAnalyzerSaveData = {"text"};
    bad.mAnalyzerSaveDisplayBase = {DisplayBase{7}, DisplayBase::Binary, DisplayBase::Binary};

    StoredSettings good;
    good.mRunCount = 5;
    good.mInstallationId = bad.mInstallationId;
    good.mCaptureChannelSettings[{1, 0}] = {};
    good.mAnalyzerSaveNames = {"SPI"};
    good.mAnalyzerSaveData = {"text"};
    good.mAnalyzerSaveUseSystemDisplayBase = {true};
    good.mAnalyzerSaveDisplayBase = {DisplayBase::Ascii};
    good.mAnalyzerSavedClientName = {""};

    Load(bad.ToXml());
    EXPECT_EQ(ReadWholeFile(mPath), good.ToXml());
}

// Nobody reads the log: the first failure is told on standard error and to the window, once, however many follow.
TEST_F(SettingsFile, AFileThatCannotBeSavedIsToldOnceAndLeftAsItWas)
{
    const fs::path disk = ScratchFolder() / "disk";
    const FullFileSystem full(disk);
    const struct {
        const char* mName;
        fs::path mPath;
        const char* mReason;
    } cases[] = {
        {"a folder", mPath, "Is a directory"},
        {"a full file system", disk / "settings.xml", "No space left on device"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mName);
        if (test.mPath == mPath) {
            fs::create_directory(mPath);
        } else if (full.IsMounted()) {
            Settings(test.mPath).Load();
            full.Fill();
        } else {
            continue; // Only root can make a full file system of its own.
        }
        const std::string before = ReadWholeFile(test.mPath);

        std::vector<std::string> told;
        testing::internal::CaptureStderr();
        Settings settings(test.mPath);
        settings.Load();
        settings.SetSaveFailureListener([&told](const std::string& text) { told.push_back(text); });
        settings.SetRunCount(3);
        EXPECT_FALSE(settings.Save());
        settings.SetRunCount(4);
        EXPECT_FALSE(settings.Save());
        const std::string console = testing::internal::GetCapturedStderr();

        const std::string text = '"' + test.mPath.string() + "\" (" + test.mReason + ")";
        EXPECT_THAT(console, HasSubstr(text));
        EXPECT_EQ(console.find(text), console.rfind(text)) << console;
        ASSERT_THAT(told, ElementsAre(HasSubstr(text)));
        EXPECT_EQ(settings.GetSaveFailure(), told.front());
        // A listener that comes later, as the window does after the first load, hears of it at once.
        settings.SetSaveFailureListener([&told](const std::string& text) { told.push_back(text); });
        EXPECT_EQ(told.size(), 2u);
        EXPECT_EQ(settings.GetRunCount(), 4u);
        EXPECT_EQ(ReadWholeFile(test.mPath), before);

        // Once a save succeeds, the listener hears that nothing will be lost.
        fs::remove(test.mPath == mPath ? mPath : disk / "filler");
        EXPECT_TRUE(settings.Save());
        EXPECT_THAT(told, ElementsAre(HasSubstr(text), HasSubstr(text), ""));
        EXPECT_EQ(settings.GetSaveFailure(), "");
    }
    if (!full.IsMounted())
        GTEST_SKIP() << "the full file system needs root";
}
