#include "foundation/settings/Settings.h"

#include "foundation/settings/DeviceSettings.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <cmath>
#include <thread>

namespace {

class SettingsTest : public testing::Test {
protected:
    // Channels 0 and 2 of device 9 are on.
    void ChooseRate(std::uint32_t rateHz)
    {
        DeviceSettings device(DeviceType::Vorsk16, {9, DeviceType::Vorsk16}, false);
        for (int i = 0; i < 3; ++i)
            device.AddChannel(false, EnableMode::Selectable, EnableMode::Unavailable);
        device.Channel(1).EnableDigital(false);
        device.SetInterfaceType(InterfaceType::HighSpeed);
        device.SetDigitalOnlyPerformanceSampleRates({rateHz});
        device.SetDigitalOnlyPerformanceOption(SampleRateOption(rateHz));
        mSettings.SetCaptureDeviceSettings(device);
    }

    const std::string mFolder = ScratchFolder();
    Settings mSettings{mFolder + "/settings.xml"};
};

} // namespace

TEST_F(SettingsTest, TheSampleCountFollowsTheDeviceAndTheDuration)
{
    EXPECT_EQ(mSettings.GetCaptureNumSamples(), 24'000'000u);
    ChooseRate(25'000);
    EXPECT_THAT(mSettings.GetCaptureActiveChannels(), testing::ElementsAre(Channel(9, 0), Channel(9, 2)));

    const std::pair<CaptureDuration, std::uint64_t> cases[] = {
        {{2.0, 0.001}, 50},
        {{0.29, 1.0}, 7'249},
        {{-1.0, 1.0}, 0},
        {{std::nan(""), 1.0}, 0},
        {{1e300, 1e300}, UINT64_MAX},
        {{1.0, 1.0, 1000, RecordingType::BySampleCount}, 1000},
        {{1.0, 1.0, 123'456'789, RecordingType::BySampleCount}, 123'456'792},
        {{1.0, 1.0, UINT64_MAX, RecordingType::BySampleCount}, UINT64_MAX},
    };
    for (const auto& [duration, samples] : cases) {
        mSettings.SetCaptureDuration(duration);
        EXPECT_EQ(mSettings.GetCaptureNumSamples(), samples) << duration.mSampleTimeSignificand;
    }
}

TEST_F(SettingsTest, TheNormalGeometrySurvivesMaximizing)
{
    mSettings.SetWindowGeometry({10, 20, 300, 400, false});
    mSettings.SetWindowGeometry({0, 0, 1920, 1080, true});
    EXPECT_EQ(mSettings.GetWindowGeometry(), (WindowGeometry{10, 20, 300, 400, true}));
}

TEST_F(SettingsTest, TheSaveFolderIsTakenFromAFileOrAFolderThatExists)
{
    WriteWholeFile(mFolder + "/a.csv", "");
    std::filesystem::create_directory(mFolder + "/sub");
    const std::pair<const char*, const char*> steps[] = {
        {"/a.csv", ""}, {"/sub/", "/sub"}, {"/missing/b.csv", "/sub"}, {"/new.csv", ""}};
    for (const auto& [given, stored] : steps) {
        mSettings.SetDefaultSaveAsPath(mFolder + given);
        EXPECT_EQ(mSettings.GetDefaultSaveAsPath(), mFolder + stored) << given;
    }
    EXPECT_EQ(mSettings.GetDefaultSaveAsFilePath("capture.vorskdata"), mFolder + "/capture.vorskdata");
    EXPECT_EQ(mSettings.GetDefaultSaveAsFilePath("/elsewhere/a.csv"), "/elsewhere/a.csv");
}

TEST_F(SettingsTest, AnEmptyAnalyzerNameChangesNothing)
{
    mSettings.SetAnalyzerClientName(2, "Bus A");
    mSettings.SetAnalyzerClientName(2, "");
    EXPECT_EQ(mSettings.GetAnalyzerClientName(7), "");
    EXPECT_THAT(mSettings.GetAnalyzerClientNames(), testing::ElementsAre(testing::Pair(2, "Bus A")));
}

// Chiefly for the thread sanitizer.
TEST_F(SettingsTest, AnotherThreadMayChangeValuesDuringASave)
{
    const SavedAnalyzer analyzer{"SPI", "text", false, DisplayBase::Binary, "Flash"};
    std::jthread other([&](std::stop_token stop) {
        for (std::size_t count = 0; !stop.stop_requested(); ++count) {
            mSettings.SetSavedDeviceSettings(DeviceType::Vorsk, mSettings.GetSavedDeviceSettings(DeviceType::Vorsk16));
            mSettings.SetSavedAnalyzers(std::vector(count % 4, analyzer));
            std::this_thread::yield();
        }
    });
    for (int round = 0; round < 5; ++round) {
        ASSERT_TRUE(mSettings.Save());
        Settings loaded(mFolder + "/settings.xml");
        loaded.Load();
        EXPECT_THAT(loaded.GetSavedAnalyzers(), testing::Each(analyzer));
    }
}
