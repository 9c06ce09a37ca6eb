// A session saved, opened and saved again gives the file that it was opened from, byte for byte.

#include "core/files/ApiClientSettings.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/core/CoreFixture.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct AnalyzerOnChannels {
    const char* mName;
    std::vector<std::uint32_t> mChannels;
};

struct Case {
    const char* mWhat;
    DeviceType mDevice;
    // Part of the capture from its start, as the user's analyzers are.
    std::vector<AnalyzerOnChannels> mAnalyzers;
    bool mHasTrigger = false;
};

// The first offset at which the two differ, for a message that says where to look.
std::size_t FirstDifference(const std::string& one, const std::string& other)
{
    std::size_t at = 0;
    while (at < one.size() && at < other.size() && one[at] == other[at])
        ++at;
    return at;
}

TEST(SessionRoundTrip, ASaveOfALoadedSessionIsTheFileThatItWasLoadedFrom)
{
    const Case cases[] = {
        {"an eight-channel capture with Async Serial", DeviceType::Vorsk, {{"Async Serial", {0}}}},
        {"a sixteen-channel capture with I2C and SPI", DeviceType::Vorsk16, {{"I2C", {0, 1}}, {"SPI", {2, 3, 4, 5}}}},
        {"a triggered capture with Async Serial", DeviceType::Vorsk16, {{"Async Serial", {1}}}, true},
        {"a capture without analyzers", DeviceType::Vorsk, {}},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.mWhat);
        CoreFixture core;
        const CaptureSettings settings = core.DemoSettings(example.mDevice, 4'000'000, 200'003);
        for (const AnalyzerOnChannels& analyzer : example.mAnalyzers)
            AddAnalyzerOnChannels(core.mApi, analyzer.mName, settings.mDeviceId.mDeviceId, analyzer.mChannels);
        std::shared_ptr<TriggerSettings> trigger;
        if (example.mHasTrigger) {
            trigger = std::make_shared<TriggerSettings>();
            trigger->setTriggerChannel(settings.mChannels[3]);
        }
        core.CaptureDemo(settings, trigger);
        for (std::uint32_t index = 1; index <= example.mAnalyzers.size(); ++index)
            core.WaitForAnalyzer(index);

        const std::string path = ScratchFolder() / "round trip.vorskdata";
        ApiClientSettingsPc client;
        core.mApi.SaveFile(path, client);
        const std::string saved = ReadWholeFile(path);
        FlatCaptureSettings loadedSettings;
        ASSERT_NE(core.mApi.LoadFile(path, loadedSettings, client), 0u);
        for (std::uint32_t index = 1; index <= example.mAnalyzers.size(); ++index)
            core.WaitForAnalyzer(index);
        core.mApi.SaveFile(path, client);
        const std::string savedAgain = ReadWholeFile(path);

        EXPECT_EQ(savedAgain.size(), saved.size());
        EXPECT_TRUE(savedAgain == saved) << "first difference at offset " << FirstDifference(saved, savedAgain);
    }
}

} // namespace
