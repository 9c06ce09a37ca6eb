#include "foundation/settings/DeviceSettings.h"

#include "foundation/VorskDebug.h"
#include "foundation/settings/SampleRateTables.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

namespace {

DeviceSettings MakeSixteenChannels(InterfaceType link, EnableMode mode = EnableMode::Selectable)
{
    DeviceSettings device(DeviceType::Vorsk16, {1, DeviceType::Vorsk16}, false);
    for (int i = 0; i < 16; ++i)
        device.AddChannel(false, mode, EnableMode::Unavailable);
    device.AddVoltageOption("low");
    device.AddVoltageOption("high");
    device.SetInterfaceType(link);
    device.SetDigitalOnlyPerformanceSampleRates({500'000, 100'000'000, 25'000'000, 16'000'000});
    return device;
}

SavedDeviceSettings Saved(std::size_t channelsOn, std::uint32_t rateHz, std::int32_t voltage = 0,
                          std::size_t channels = 16)
{
    SavedDeviceSettings saved{rateHz, 0, std::vector(channels, false), std::vector(channels, false), 0, voltage};
    std::fill_n(saved.mUseChannelDigital.begin(), channelsOn, true);
    return saved;
}

} // namespace

TEST(SampleRateTables, EachRateFollowsFromItsDividers)
{
    for (const VorskSampleRate& rate : kVorskSampleRates)
        EXPECT_EQ(rate.mRateHz * (rate.mClockDivider + 1) * rate.mLowSpeedDivider, 48'000'000u) << rate.mRateHz;
    for (const Vorsk16SampleRate& rate : kVorsk16SampleRates)
        EXPECT_EQ(rate.mRateHz * (rate.mDivider + 1), rate.mBaseClockHz) << rate.mRateHz;
}

TEST(DeviceSettings, LoadingAppliesWhatFitsAndDefaultsTheRest)
{
    SavedDeviceSettings withAnalog = Saved(3, 500'000);
    withAnalog.mUseChannelAnalog[9] = true;
    const struct {
        const char* mCase;
        InterfaceType mLink;
        SavedDeviceSettings mGiven;
        bool mApplied;
        SavedDeviceSettings mResult;
    } cases[] = {
        {"exactly the link's limit", InterfaceType::HighSpeed, Saved(3, 100'000'000, 1), true,
         Saved(3, 100'000'000, 1)},
        {"beyond the limit", InterfaceType::HighSpeed, Saved(4, 100'000'000), false, Saved(4, 25'000'000)},
        {"faster link", InterfaceType::SuperSpeed, Saved(16, 100'000'000), true, Saved(16, 100'000'000)},
        {"no rate on offer", InterfaceType::FullSpeed, Saved(13, 500'000), false, Saved(13, 0)},
        {"default record", InterfaceType::HighSpeed, {}, false, Saved(16, 16'000'000)},
        {"other model's record", InterfaceType::HighSpeed, Saved(2, 500'000, 0, 8), false, Saved(16, 500'000)},
        {"analog input asked for", InterfaceType::HighSpeed, withAnalog, false, Saved(16, 500'000)},
        {"all off", InterfaceType::HighSpeed, Saved(0, 100'000'000), false, Saved(16, 16'000'000)},
        {"voltage too high", InterfaceType::HighSpeed, Saved(1, 500'000, 2), true, Saved(1, 500'000)},
        {"voltage negative", InterfaceType::HighSpeed, Saved(1, 500'000, -1), true, Saved(1, 500'000)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mCase);
        DeviceSettings device = MakeSixteenChannels(test.mLink);
        device.LoadSavedDeviceSettings(Saved(1, 500'000, 1));
        EXPECT_EQ(device.LoadSavedDeviceSettings(test.mGiven), test.mApplied);
        EXPECT_EQ(device.GetSavedDeviceSettings(), test.mResult);
        EXPECT_EQ(device.GetSelectedVoltageOption(), test.mResult.mSelectedVoltageOption ? "high" : "low");
    }
}

TEST(DeviceSettings, FixedInputsStayOn)
{
    DeviceSettings device = MakeSixteenChannels(InterfaceType::HighSpeed, EnableMode::AlwaysOn);
    EXPECT_FALSE(device.LoadSavedDeviceSettings(Saved(15, 500'000)));
    EXPECT_EQ(device.GetRequiredBitRate(), 16u * 500'000);
}

TEST(DeviceSettingsDeathTest, ARateThatIsNotOfferedIsFatal)
{
    VorskDebug::SetReportPath(ScratchFolder());
    DeviceSettings device = MakeSixteenChannels(InterfaceType::HighSpeed);
    EXPECT_EXIT(device.SetDigitalOnlyPerformanceOption(SampleRateOption(25'000'000)), testing::ExitedWithCode(1),
                "attempted to set invalid sample rate");
}
