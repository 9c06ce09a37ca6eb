// The transport by itself, on an instrument whose firmware already runs.

#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/usb/FpgaDeviceFeatures.h"
#include "acquisition/devices/usb/Fx2DeviceFeatures.h"
#include "acquisition/devices/usb/WindowsUsbDevice.h"
#include "foundation/RecoverableException.h"
#include "support/platform/Eventually.h"
#include "support/usb/InstrumentChecks.h"

#include <gmock/gmock.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <future>
#include <new>
#include <thread>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Root could otherwise open a file whatever its permissions.
void DropThisThreadsPrivileges()
{
    __user_cap_header_struct header = {_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
    ASSERT_EQ(syscall(SYS_capset, &header, none), 0);
}

class Transport : public testing::Test {
protected:
    // Plugs the instrument in anew, and makes a transport that has not opened it yet.
    std::shared_ptr<UsbDevice> Attach()
    {
        mBed.Unplug();
        mBed.Instrument()->mFirmwareRuns = true;
        mBed.Plug();
        mMessages.clear();
        const UsbBus bus;
        return std::make_shared<WindowsUsbDevice>(
            bus, bus.GetDevicePaths(FirmwareImages::GetUsbDeviceClass(kType)).at(0), kType,
            FirmwareImages::GetHexFileLines(kType), [this](const std::string& text) { mMessages.push_back(text); });
    }

    std::shared_ptr<UsbDevice> Open()
    {
        const std::shared_ptr<UsbDevice> device = Attach();
        device->Init();
        return device;
    }

    void ExpectRefusal(UsbDevice& device, const std::string& message)
    {
        EXPECT_THROW(device.Init(), RecoverableException);
        EXPECT_FALSE(device.IsReady());
        EXPECT_THAT(mMessages, ElementsAre(HasSubstr(message)));
    }

    static constexpr DeviceType kType = DeviceType::Vorsk16;
    UsbTestBed mBed{kType};
    std::vector<std::string> mMessages;
};

} // namespace

TEST_F(Transport, TellsTheUserWhyADeviceCannotBeUsed)
{
    mBed.Instrument()->mEndpoints = {{0x01}, {0x81}, {0x82}};
    ExpectRefusal(*Attach(), "Please unplug");
    mBed.Instrument()->mEndpoints = {{0x01}, {0x81}, {0x82}, {0x86}};
    ExpectRefusal(*Attach(), "Please unplug");

    mBed.Instrument()->mHeldByAnotherProgram = true;
    ExpectRefusal(*Attach(), "Another application may be using it.");

    const std::shared_ptr<UsbDevice> forbidden = Attach();
    std::filesystem::permissions(mBed.GetDeviceFile(), std::filesystem::perms::none);
    const std::jthread unprivileged([&] {
        DropThisThreadsPrivileges();
        ExpectRefusal(*forbidden, "60-vorsk.rules");
    });
}

TEST_F(Transport, CountsOnlyBulkPipesAndJudgesTheLinkByTheirPacketSize)
{
    mBed.Instrument()->mEndpoints.push_back({0x84, false});
    for (const auto& [packetSize, link] : {std::pair(64, InterfaceType::FullSpeed),
                                           {512, InterfaceType::HighSpeed},
                                           {1024, InterfaceType::SuperSpeed}}) {
        mBed.Instrument()->mPacketSize = static_cast<std::uint16_t>(packetSize);
        const std::shared_ptr<UsbDevice> device = Open();
        EXPECT_TRUE(device->IsReady());
        EXPECT_EQ(device->GetEndpoints().size(), 4u);
        EXPECT_EQ(device->GetInterfaceType(), link);
    }
}

TEST_F(Transport, AnIdIsValidWhenItsUpperHalfIsNotBlank)
{
    Fx2DeviceFeatures features(Open());
    features.SetIdToDevice(0x0000'0001'0000'0000);
    EXPECT_EQ(features.GetIdFromDevice(true), 0x0000'0001'0000'0000u);
    EXPECT_THROW(features.SetIdToDevice(0x0000'0000'FFFF'FFFF), RecoverableException);
    EXPECT_THROW(features.SetIdToDevice(0xFFFF'FFFF'0000'0000), RecoverableException);
}

TEST_F(Transport, CommandsOfTwoThreadsDoNotInterleave)
{
    FpgaDeviceFeatures fpga(Open());
    const auto exercise = [&fpga](std::uint8_t address) {
        fpga.WriteRegister(address, address);
        for (int round = 0; round < 100; ++round)
            ASSERT_EQ(fpga.ReadRegister(address), address);
    };
    const std::jthread other(exercise, 20);
    exercise(21);
}

TEST_F(Transport, AFailedStreamReportsOnceAfterItsEndAndAStoppedOneNever)
{
    enum class StopAt { Never, Started, Return };
    const std::shared_ptr<UsbDevice> device = Open();
    std::vector<std::string> calls;
    const auto runSilentStream = [&](StopAt stopAt) {
        calls.clear();
        device->StartStream(
            *device->FindEndpoint(0x82), 4096,
            [&](SampleBuffer&, StreamOutcome failure) { calls.push_back(failure ? "error" : "data"); },
            [&] {
                calls.push_back("started");
                if (stopAt == StopAt::Started)
                    device->SetStreamStopFlags();
            },
            [&] { calls.push_back("ended"); });
        // Most often before the new thread has even begun: the request must not be lost.
        if (stopAt == StopAt::Return)
            device->SetStreamStopFlags();
        device->JoinStreamThreads();
        return calls;
    };
    EXPECT_THAT(runSilentStream(StopAt::Started), ElementsAre("started", "ended"));
    EXPECT_THAT(runSilentStream(StopAt::Return), ElementsAre("started", "ended"));
    EXPECT_THAT(runSilentStream(StopAt::Never), ElementsAre("started", "ended", "error")) << "no request is left over";
}

TEST_F(Transport, SendsVendorRequestsAndAnOutgoingStream)
{
    const std::shared_ptr<UsbDevice> device = Open();
    EXPECT_EQ(device->ControlRequestOut(Bytes{9, 8}, 0x31, 2, 3), 2u);
    EXPECT_THAT(device->ControlRequestIn(5, 0x31, 0, 0), ElementsAre(0x31, 2, 3, 9, 8));

    Bytes sent;
    const auto fill = [&](SampleBuffer& buffer, StreamOutcome failure) {
        EXPECT_FALSE(failure);
        std::ranges::fill(buffer, static_cast<std::uint8_t>(sent.size() / 512));
        sent.insert(sent.end(), buffer.begin(), buffer.end());
        if (sent.size() == 25 * 512)
            device->SetStreamStopFlags();
    };
    device->StartStream(*device->FindEndpoint(0x06), 512, fill, {}, {});
    device->JoinStreamThreads();
    EXPECT_EQ(sent.size(), 25 * 512u);
    EXPECT_TRUE(mBed.Instrument()->mStreamedOut == sent);
}

TEST_F(Transport, AStreamThatFindsNoMemoryForItsDataEndsAndSaysSoOnce)
{
    auto device = std::make_unique<Vorsk16Device>(Open(), Use5VoltsCallback());
    DeviceSettings settings = device->CreateDeviceSettings();
    settings.Channel(3).EnableDigital(true);
    settings.SetDigitalOnlyPerformanceOption(settings.GetDigitalOnlyPerforamnceOptions().back());
    // The receiver stands for the queue, or the next buffer, that cannot be had.
    device->SetDataCallback([](const DeviceId&, const SampleBuffer&) { throw std::bad_alloc(); });
    std::vector<StreamFailure> failures;
    std::promise<void> failed;
    device->SetErrorCallback([&](const DeviceId&, StreamFailure failure) {
        failures.push_back(failure);
        failed.set_value();
    });
    device->StartSampling(settings);
    failed.get_future().wait();
    device.reset();
    EXPECT_THAT(failures, ElementsAre(StreamFailure::OutOfMemory));
}

TEST_F(Transport, AModelEndsItsStreamBeforeItGoes)
{
    const std::shared_ptr<UsbDevice> transport = Open();
    auto device = std::make_unique<Vorsk16Device>(transport, Use5VoltsCallback());
    DeviceSettings settings = device->CreateDeviceSettings();
    settings.Channel(3).EnableDigital(true);
    settings.SetDigitalOnlyPerformanceOption(settings.GetDigitalOnlyPerforamnceOptions().back());
    std::atomic<int> buffers = 0;
    device->SetDataCallback([&buffers](const DeviceId&, const SampleBuffer&) { ++buffers; });
    device->StartSampling(settings);
    ASSERT_TRUE(Eventually([&] { return buffers > 0; }));

    // The transport lives on, but the stream that ran the model's code has ended, and stopped the instrument.
    device.reset();
    EXPECT_EQ(mBed.Instrument()->mCommands.back(), (Bytes{0x81, 1, 1}));
}

namespace {

// The thread that reaches this stays there until its process ends.
void HoldForever()
{
    std::promise<void>().get_future().wait();
}

// Each case ends its process.
class TransportDeathTest : public Transport {
protected:
    TransportDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

} // namespace

TEST_F(TransportDeathTest, AStreamThatOutlivesItsStopEndsTheProgramWithAReportInsteadOfFreezingIt)
{
    const auto restartWhileReporting = [this] {
        const std::shared_ptr<UsbDevice> device = Open();
        std::atomic<bool> reporting = false;
        const auto holdTheFailure = [&](SampleBuffer&, StreamOutcome failure) {
            reporting = failure.has_value();
            if (failure)
                HoldForever();
        };
        device->StartStream(*device->FindEndpoint(0x82), 4096, holdTheFailure, {}, {});
        if (Eventually([&] { return reporting.load(); }))
            device->StartStream(*device->FindEndpoint(0x82), 4096, {}, {}, {});
    };
    EXPECT_EXIT(restartWhileReporting(), testing::ExitedWithCode(1), "Failed to join to mReadThread.");

    const auto restartWhileStreaming = [this] {
        const std::shared_ptr<UsbDevice> device = Open();
        device->StartStream(*device->FindEndpoint(0x82), 4096, {}, {}, {});
        device->StartStream(*device->FindEndpoint(0x82), 4096, {}, {}, {});
    };
    EXPECT_EXIT(restartWhileStreaming(), testing::ExitedWithCode(1),
                "Called StartStream when mStreamInProgress was true.");

    // A capture that starts while the last one's receiver hangs.
    const auto sampleAgainWhileReceiving = [this] {
        auto device = std::make_unique<Vorsk16Device>(Open(), Use5VoltsCallback());
        DeviceSettings settings = device->CreateDeviceSettings();
        settings.Channel(3).EnableDigital(true);
        settings.SetDigitalOnlyPerformanceOption(settings.GetDigitalOnlyPerforamnceOptions().back());
        std::atomic<bool> receiving = false;
        device->SetDataCallback([&receiving](const DeviceId&, const SampleBuffer&) {
            receiving = true;
            HoldForever();
        });
        device->StartSampling(settings);
        if (Eventually([&] { return receiving.load(); }))
            device->StartSampling(settings);
    };
    EXPECT_EXIT(sampleAgainWhileReceiving(), testing::ExitedWithCode(1), "Failed to join to mReadThread.");
}
