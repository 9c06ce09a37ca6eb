// Healthy instruments, from the cold start to the stored samples.

#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/firmware/FirmwareImages.h"
#include "foundation/settings/Settings.h"
#include "support/capture/WatchedFacade.h"
#include "support/usb/InstrumentChecks.h"

#include <gmock/gmock.h>

#include <algorithm>

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

const Bytes kFadeSetup = {0x7B, 1, 0x6A, 0x18, 0, 1};

// The commands of one capture. The last ones come after StopCollection has returned.
std::vector<Bytes> TakeCommandsUpTo(UsbTestBed& bed, const Bytes& last)
{
    EXPECT_TRUE(Eventually([&] {
        const auto instrument = bed.Instrument();
        return !instrument->mCommands.empty() && instrument->mCommands.back() == last;
    }));
    return TakeCommands(bed);
}

bool HoldsBitstream(UsbTestBed& bed, bool highVoltage)
{
    return std::ranges::equal(bed.Instrument()->mBitstream, FirmwareImages::GetBitstream(highVoltage));
}

class EitherModel : public testing::TestWithParam<DeviceType> {};

} // namespace

TEST_P(EitherModel, StartsColdAndKeepsItsNewIdOverAReplug)
{
    UsbTestBed bed(GetParam());
    WatchedFacade facade(DeviceSearch::Usb);
    const std::vector<DeviceId> demonstration = facade.AwaitDemonstrationDevices();
    bed.Plug();
    const DeviceId id = facade.AwaitRealDevice();
    EXPECT_EQ(id.mDeviceType, GetParam());
    EXPECT_EQ(id.mDeviceId >> 63, 1u);
    for (unsigned byte = 0; byte < 8; ++byte)
        EXPECT_EQ(bed.Instrument()->mEeprom[8 + byte], id.mDeviceId >> 8 * byte & 0xFF);
    ExpectMemoryHoldsFirmware(bed);
    const std::shared_ptr<DeviceSettings> settings = facade.mFacade->GetDeviceSettings(id);
    EXPECT_EQ(settings->GetInterfaceType(), InterfaceType::HighSpeed);

    bed.Unplug();
    EXPECT_EQ(facade.AwaitDemonstrationDevices().size(), 2u);
    EXPECT_EQ(facade.mFacade->GetDeviceSettings(id), settings) << "the window may still ask";
    facade.mFacade->UpdateLed(id);

    bed.Plug();
    EXPECT_EQ(facade.AwaitRealDevice(), id);
    EXPECT_THAT(facade.GetReports(), ElementsAre(demonstration, ElementsAre(id), demonstration, ElementsAre(id)));
    EXPECT_EQ(bed.Instrument()->mDownloads, 2u);
    EXPECT_THAT(facade.GetMessages(), IsEmpty());
}

TEST_P(EitherModel, ARestartAtOnceGetsNothingOfTheOldStream)
{
    UsbTestBed bed(GetParam());
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    for (int round = 0; round < 10; ++round) {
        const auto cancelled = facade.MakeCapture(id, 500'000, 1'000'000'000);
        facade.mFacade->StartCollection(cancelled);
        facade.mFacade->StopCollection();

        const auto capture = facade.MakeCapture(id, 1'000'000, 50'000);
        ASSERT_TRUE(facade.Run(capture));
        ExpectStreamedSamples(*capture);
    }
}

INSTANTIATE_TEST_SUITE_P(Usb, EitherModel, testing::Values(DeviceType::Vorsk, DeviceType::Vorsk16),
                         [](const auto& test) { return DeviceSettings::GetFormalNameForDevice(test.param); });

TEST(EightChannels, CapturesWhatIsStreamedAndThinsTheLowRates)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    TakeCommands(bed);

    const struct {
        std::uint32_t mRateHz;
        std::uint8_t mClockDivider;
        std::uint64_t mThinning;
        std::uint64_t mSamples;
    } cases[] = {
        {24'000'000, 1, 1, 600'000}, {200'000, 239, 1, 60'000}, {100'000, 239, 2, 9000}, {25'000, 239, 8, 9000}};
    for (const auto& each : cases) {
        const auto capture = facade.MakeCapture(id, each.mRateHz, each.mSamples);
        ASSERT_TRUE(facade.Run(capture));
        ExpectStreamedSamples(*capture, each.mThinning);
        EXPECT_THAT(TakeCommandsUpTo(bed, {0x02}), ElementsAre(Bytes{0x01, each.mClockDivider}, Bytes{0x02}));
    }
}

TEST(SixteenChannels, SetsItsRegistersAndCapturesTheChosenChannels)
{
    UsbTestBed bed(DeviceType::Vorsk16);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    TakeCommands(bed);

    const auto expectSequence = [&](std::uint8_t fastClock, std::uint8_t divider, std::uint8_t low, std::uint8_t high) {
        const auto set = [](std::uint8_t address, std::uint8_t value) { return Bytes{0x80, 1, address, value}; };
        const Bytes readControl = {0x81, 1, 1};
        EXPECT_THAT(TakeCommandsUpTo(bed, readControl),
                    ElementsAre(set(1, 0x80), set(10, fastClock), set(4, divider), set(2, low), set(3, high),
                                set(1, 0x84), set(1, 0x80), Bytes{0x01}, set(1, 0xC0), Bytes{0x02}, set(1, 0),
                                readControl));
    };

    const auto fast = facade.MakeCapture(id, 80'000'000, 3'000'000, {0, 9});
    ASSERT_TRUE(facade.Run(fast));
    ExpectStreamedSamples(*fast);
    expectSequence(1, 1, 0x01, 0x02);

    const auto slow = facade.MakeCapture(id, 500'000, 200'000, {1, 7, 15});
    ASSERT_TRUE(facade.Run(slow));
    ExpectStreamedSamples(*slow);
    expectSequence(0, 199, 0x82, 0x80);
}

TEST(SixteenChannels, TenReadsAtTheTopRateFitTheKernelsLimit)
{
    UsbTestBed bed(DeviceType::Vorsk16);
    bed.Instrument()->mPacketSize = 1024;
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const auto capture = facade.MakeCapture(facade.AwaitRealDevice(), 100'000'000, 1'000'000);
    ASSERT_TRUE(facade.Run(capture));
    ExpectStreamedSamples(*capture);
    EXPECT_GE(bed.GetMostTransfersInFlight(), 10u);
}

TEST(SixteenChannels, LoadsTheBitstreamOfItsRangeAndRetriesAFailedLoad)
{
    Settings::GetInstance().SetSavedDeviceSettings(
        DeviceType::Vorsk16, {.mUseChannelDigital = {}, .mUseChannelAnalog = {}, .mSelectedVoltageOption = 1});
    UsbTestBed bed(DeviceType::Vorsk16);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    EXPECT_TRUE(HoldsBitstream(bed, true));
    EXPECT_EQ(facade.mFacade->GetDeviceSettings(id)->GetSelectedVoltageOption(), "3.6V to 5.0V");
    EXPECT_EQ(std::ranges::count(TakeCommands(bed), Bytes{0x7E}), 1);

    const std::shared_ptr<Vorsk16Device> device = facade.mFacade->GetVorsk16DeviceForVoltageChange(id);
    device->SetLv33(true);
    EXPECT_THAT(TakeCommands(bed), IsEmpty());

    bed.Instrument()->mStallAt = SoftwareInstrument::Step::Bitstream;
    device->SetLv33(false);
    EXPECT_NE(TakeCommands(bed).back(), kFadeSetup);
    device->SetLv33(false);
    EXPECT_TRUE(HoldsBitstream(bed, false));
    EXPECT_EQ(TakeCommands(bed).back(), kFadeSetup);

    bed.Instrument()->mStallAt = SoftwareInstrument::Step::Bitstream;
    device->SetLv33(true);
    EXPECT_TRUE(facade.Run(facade.MakeCapture(id, 1'000'000, 1000)));
    EXPECT_TRUE(HoldsBitstream(bed, true));
}

TEST(SixteenChannels, AppliesTheConfiguredLedBehavior)
{
    UsbTestBed bed(DeviceType::Vorsk16);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    const auto commandsFor = [&](LedBehavior behavior) {
        TakeCommands(bed);
        facade.mFacade->GetDeviceConfigurationById(id)->SetVorsk16LedBehavior(behavior);
        facade.mFacade->UpdateLed(id);
        return TakeCommands(bed);
    };

    const Bytes steady = {0x7B, 0, 0x61, 0x51, 2, 0};
    EXPECT_THAT(commandsFor(LedBehavior::Off), ElementsAre(steady, Bytes{0x80, 1, 5, 0}));
    EXPECT_THAT(commandsFor(LedBehavior::On), ElementsAre(steady, Bytes{0x80, 1, 5, 255}));
    EXPECT_THAT(commandsFor(LedBehavior::Dim), ElementsAre(steady, Bytes{0x80, 1, 5, 25}));
    EXPECT_THAT(commandsFor(static_cast<LedBehavior>(17)), IsEmpty());

    const std::vector<Bytes> fade = commandsFor(LedBehavior::Fade);
    ASSERT_THAT(fade, ElementsAre(testing::SizeIs(35), testing::SizeIs(35), kFadeSetup));
    EXPECT_THAT(std::span(fade[0]).first(7), ElementsAreArray({0x7A, 0x00, 0x20, 0, 1, 2, 6}));
    EXPECT_THAT(std::span(fade[1]).first(6), ElementsAreArray({0x7A, 0x20, 0x20, 255, 254, 252}));
}

TEST(Unprogrammed, GetsItsFirmwareCheckedAndIsNeverOfferedForCapture)
{
    UsbTestBed bed(DeviceType::Unprogrammed);
    bed.Instrument()->mCorruptAddress = 0x0800;
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitDemonstrationDevices();

    // Cold, on opening, the restart after the bad checksum, and once more.
    EXPECT_TRUE(Eventually([&] { return bed.Instrument()->mDownloads == 4; }));
    ExpectMemoryHoldsFirmware(bed);
    bed.Unplug();
    TakeCommands(bed);

    bed.Plug();
    const auto isChecksum = [](const Bytes& command) { return command[0] == 0x85; };
    EXPECT_TRUE(Eventually([&] { return std::ranges::count_if(bed.Instrument()->mCommands, isChecksum) == 279; }));
    facade.mFacade->EndConnect();
    EXPECT_EQ(bed.Instrument()->mDownloads, 6u);
    EXPECT_EQ(facade.GetReports().size(), 1u);
}
