// Instruments that are unplugged, fall silent or misbehave.

#include "acquisition/storage/ProgressManagerImplementation.h"
#include "support/capture/WatchedFacade.h"
#include "support/usb/InstrumentChecks.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

using Step = SoftwareInstrument::Step;
using testing::IsEmpty;

namespace {

constexpr std::uint64_t kEndless = 1'000'000'000'000;

struct UnplugCase {
    const char* mName;
    DeviceType mType;
    Step mStep;
};

std::string NameOf(const testing::TestParamInfo<UnplugCase>& test)
{
    return test.param.mName;
}

std::shared_ptr<Capture> ExpectCaptureWorks(WatchedFacade& facade)
{
    const auto capture = facade.MakeCapture(facade.AwaitRealDevice(), 1'000'000, 50'000);
    EXPECT_TRUE(facade.Run(capture));
    ExpectStreamedSamples(*capture);
    return capture;
}

void AwaitPowerLoss(UsbTestBed& bed)
{
    EXPECT_TRUE(Eventually([&] { return !bed.Instrument()->mPowered; }));
}

class UnpluggedInSetUp : public testing::TestWithParam<UnplugCase> {};
class UnpluggedInCapture : public testing::TestWithParam<UnplugCase> {};

} // namespace

TEST_P(UnpluggedInSetUp, WorksWhenPluggedInAgain)
{
    UsbTestBed bed(GetParam().mType);
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitDemonstrationDevices();
    bed.Instrument()->mUnplugAt = GetParam().mStep;
    bed.Plug();
    AwaitPowerLoss(bed);

    bed.Plug();
    // A device that is lost while its LED is set has been reported, and goes again before the new one comes.
    EXPECT_TRUE(Eventually([&] { return facade.GetReports().size() == (GetParam().mStep == Step::Led ? 4u : 2u); }));
    ExpectCaptureWorks(facade);
    EXPECT_LE(facade.GetMessages().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Usb, UnpluggedInSetUp,
                         testing::Values(UnplugCase{"Claim", DeviceType::Vorsk, Step::Claim},
                                         UnplugCase{"Download", DeviceType::Vorsk, Step::Download},
                                         UnplugCase{"Probe", DeviceType::Vorsk, Step::Probe},
                                         UnplugCase{"ReadId", DeviceType::Vorsk, Step::ReadId},
                                         UnplugCase{"WriteId", DeviceType::Vorsk, Step::WriteId},
                                         UnplugCase{"Bitstream", DeviceType::Vorsk16, Step::Bitstream},
                                         UnplugCase{"Led", DeviceType::Vorsk16, Step::Led}),
                         NameOf);

TEST_P(UnpluggedInCapture, LosesOnlyThatCapture)
{
    UsbTestBed bed(GetParam().mType);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();
    const auto earlier = ExpectCaptureWorks(facade);
    // Its last commands must not be the ones that meet the fault.
    const Bytes lastCommand = GetParam().mType == DeviceType::Vorsk ? Bytes{0x02} : Bytes{0x81, 1, 1};
    EXPECT_TRUE(Eventually([&] { return bed.Instrument()->mCommands.back() == lastCommand; }));

    const bool completes = GetParam().mStep == Step::Stop;
    bed.Instrument()->mUnplugAt = GetParam().mStep;
    EXPECT_EQ(facade.Run(facade.MakeCapture(id, 1'000'000, completes ? 50'000 : kEndless)), completes);
    facade.mFacade->StopThreads();
    facade.AwaitDemonstrationDevices();
    ExpectStreamedSamples(*earlier);

    bed.Plug();
    ExpectCaptureWorks(facade);
    EXPECT_THAT(facade.GetMessages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Usb, UnpluggedInCapture,
                         testing::Values(UnplugCase{"Register", DeviceType::Vorsk16, Step::Register},
                                         UnplugCase{"Start", DeviceType::Vorsk, Step::Start},
                                         UnplugCase{"Stream", DeviceType::Vorsk, Step::Stream},
                                         UnplugCase{"Stream16", DeviceType::Vorsk16, Step::Stream},
                                         UnplugCase{"Stop", DeviceType::Vorsk, Step::Stop}),
                         NameOf);

TEST(FaultyStream, FailsTheCaptureAndTheNextOneWorks)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Instrument()->mFirmwareRuns = true;
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    const DeviceId id = facade.AwaitRealDevice();

    bed.Instrument()->mStreamIsSilent = true;
    EXPECT_FALSE(facade.Run(facade.MakeCapture(id, 1'000'000, kEndless)));
    bed.Instrument()->mStreamIsSilent = false;

    bed.Instrument()->mStallAt = Step::Start;
    EXPECT_FALSE(facade.Run(facade.MakeCapture(id, 1'000'000, kEndless)));

    bed.Instrument()->mStreamIsShort = true;
    const auto cutShort = facade.MakeCapture(id, 1'000'000, kEndless);
    EXPECT_FALSE(facade.Run(cutShort));
    EXPECT_EQ(cutShort->mProgressManager->GetOverallProgress().mSamplesCollected, 2 * 20'480u);
    ExpectStreamedSamples(*cutShort);
    bed.Instrument()->mStreamIsShort = false;

    ExpectCaptureWorks(facade);
    EXPECT_EQ(facade.GetReports().size(), 1u) << "it was there from the start, and stayed";
}

TEST(FailedSetUp, IsNotTriedAgainUntilTheDeviceIsReplugged)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Instrument()->mEepromIsWriteProtected = true;
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);

    // The demonstration devices come after twenty passes.
    facade.AwaitDemonstrationDevices();
    const auto isEepromWrite = [](const Bytes& command) { return command[0] == 0x06; };
    EXPECT_EQ(std::ranges::count_if(TakeCommands(bed), isEepromWrite), 1);

    bed.Unplug();
    bed.Instrument()->mEepromIsWriteProtected = false;
    bed.Plug();
    ExpectCaptureWorks(facade);
}

TEST(FailedSetUp, FirmwareThatNeverStartsIsDownloadedOnce)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Instrument()->mStaysCold = true;
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitDemonstrationDevices();
    EXPECT_EQ(bed.Instrument()->mDownloads, 1u);
}

TEST(FailedSetUp, ASilentProbeGivesOneMessage)
{
    UsbTestBed bed(DeviceType::Vorsk);
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitDemonstrationDevices();
    bed.Instrument()->mProbesToIgnore = 7;
    bed.Plug();
    EXPECT_TRUE(Eventually([&] { return !facade.GetMessages().empty(); }));
    EXPECT_EQ(TakeCommands(bed).size(), 5u);

    // This time it answers the third probe.
    bed.Unplug();
    bed.Plug();
    ExpectCaptureWorks(facade);
    EXPECT_THAT(facade.GetMessages(), testing::ElementsAre("Please unplug, and then reconnect your device"));
}
