#include "acquisition/devices/Vorsk16Device.h"

#include "acquisition/devices/demo/PackedDemoSignal.h"
#include "acquisition/devices/firmware/FirmwareImages.h"
#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/FpgaDeviceFeatures.h"
#include "acquisition/devices/usb/UsbDevice.h"
#include "foundation/RecoverableException.h"
#include "foundation/settings/SampleRateTables.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

using namespace DeviceProtocol;

namespace {

constexpr unsigned kChannelCount = 16;
constexpr char kLowRange[] = "1.8V to 3.6V";
constexpr char kHighRange[] = "3.6V to 5.0V";

// The FPGA's registers.
constexpr std::uint8_t kControlRegister = 1;
constexpr std::uint8_t kLowChannelsRegister = 2;
constexpr std::uint8_t kHighChannelsRegister = 3;
constexpr std::uint8_t kDividerRegister = 4;
constexpr std::uint8_t kLedRegister = 5;
constexpr std::uint8_t kBaseClockRegister = 10;

// The values of the control register.
constexpr std::uint8_t kIdle = 0x00;
constexpr std::uint8_t kPrepare = 0x80;
constexpr std::uint8_t kApplySetup = 0x84;
constexpr std::uint8_t kRun = 0xC0;

constexpr std::uint32_t kFastBaseClockHz = 160'000'000;

// The brightness over one period of the fade. It goes to the device in two halves.
constexpr std::array<std::uint8_t, 64> kLedFade = {
    0,   1,   2,   6,   10,  15,  22,  29,  38,  47,  57,  68,  79,  91,  103, 116, 128, 141, 153, 165, 177, 189,
    199, 209, 218, 227, 234, 241, 246, 250, 253, 255, 255, 254, 252, 249, 245, 239, 232, 225, 216, 207, 197, 186,
    174, 162, 150, 138, 125, 113, 100, 88,  76,  65,  54,  45,  35,  27,  20,  14,  9,   5,   2,   0};
constexpr std::uint8_t kLedTableHalf = kLedFade.size() / 2;
constexpr double kLedTimerHz = 62'500;

std::vector<std::uint32_t> EnabledChannels(const DeviceSettings& settings)
{
    std::vector<std::uint32_t> digital;
    std::vector<std::uint32_t> analog;
    settings.GetEnabledChannelIndexes(digital, analog);
    return digital;
}

} // namespace

Vorsk16Device::Vorsk16Device(const std::shared_ptr<UsbDevice>& usbDevice, const Use5VoltsCallback& use5Volts)
    : VorskAnalyzerDevice(usbDevice, DeviceType::Vorsk16, {kCommandOut, kCommandIn, kStreamIn}),
      mFpga(std::make_unique<FpgaDeviceFeatures>(usbDevice)), mHighVoltage(use5Volts && use5Volts(GetDeviceId()))
{
    LoadBitstream();
    FadeLed();
}

Vorsk16Device::Vorsk16Device(const DeviceId& demonstrationId, const Use5VoltsCallback& use5Volts)
    : VorskAnalyzerDevice(demonstrationId), mHighVoltage(use5Volts && use5Volts(demonstrationId))
{
}

Vorsk16Device::~Vorsk16Device()
{
    EndStream();
}

DeviceSettings Vorsk16Device::CreateDeviceSettings() const
{
    DeviceSettings settings = CreateEmptySettings();
    for (unsigned channel = 0; channel < kChannelCount; ++channel)
        settings.AddChannel(false, EnableMode::Selectable, EnableMode::Unavailable);

    settings.AddVoltageOption(kLowRange);
    settings.AddVoltageOption(kHighRange);
    settings.SetSelectedVoltageOption(mHighVoltage ? kHighRange : kLowRange);

    std::vector<std::uint32_t> rates;
    for (const Vorsk16SampleRate& rate : kVorsk16SampleRates)
        rates.push_back(rate.mRateHz);
    settings.SetDigitalOnlyPerformanceSampleRates(std::move(rates));
    return settings;
}

void Vorsk16Device::SetLv33(bool high)
{
    const bool changed = std::exchange(mHighVoltage, high) != high;
    if (IsFake() || (!changed && mBitstreamLoaded))
        return;
    try {
        LoadBitstream();
    } catch (const RecoverableException&) {
        VORSK_LOG("SetLv33 failed");
        return;
    }
    FadeLed();
}

void Vorsk16Device::LoadBitstream()
{
    VORSK_LOG("Vorsk16 starting in %s voltage mode.", mHighVoltage ? "high" : "low");
    mBitstreamLoaded = false;
    mFpga->DownloadBitstream(FirmwareImages::GetBitstream(mHighVoltage));
    mBitstreamLoaded = true;
}

void Vorsk16Device::SetLed(std::uint8_t level)
{
    if (IsFake())
        return;
    try {
        const auto lock = GetUsbDevice().LockCommands();
        SetupLed(false, false, 1.0);
        mFpga->WriteRegister(kLedRegister, level);
    } catch (const RecoverableException&) {
        VORSK_LOG("Failed to set Vorsk16 LED constant value.");
    }
}

void Vorsk16Device::FadeLed()
{
    if (IsFake())
        return;
    try {
        const auto lock = GetUsbDevice().LockCommands();
        for (const std::uint8_t offset : {std::uint8_t{0}, kLedTableHalf}) {
            std::vector<std::uint8_t> command = {kLedTable, offset, kLedTableHalf};
            command.insert(command.end(), kLedFade.begin() + offset, kLedFade.begin() + offset + kLedTableHalf);
            GetUsbDevice().SendCommand(std::move(command));
        }
        SetupLed(true, true, 10.0);
    } catch (const RecoverableException&) {
        VORSK_LOG("Failed to set Vorsk16 LED fade.");
    }
}

void Vorsk16Device::SetupLed(bool fade, bool repeat, double repeatFrequencyHz)
{
    VORSK_CHECK(repeatFrequencyHz >= 0.05 && repeatFrequencyHz <= 50, "Invalid repeat_frequency");
    const auto prescaler = static_cast<std::uint8_t>(2.0 / repeatFrequencyHz);
    const auto period = static_cast<std::uint16_t>(kLedTimerHz / (prescaler + 1) / repeatFrequencyHz);
    GetUsbDevice().SendCommand({kLedSetup, fade, LowByte(period), HighByte(period), prescaler, repeat});
}

std::uint32_t Vorsk16Device::ComputeTransferSize(std::uint32_t bitsPerSecond)
{
    constexpr std::uint32_t kTransfersPerSecond = 30;
    return std::max(1u, bitsPerSecond / (kTransfersPerSecond * kTransferBlockSize * 8)) * kTransferBlockSize;
}

void Vorsk16Device::StartSampling(const DeviceSettings& settings)
{
    VORSK_CHECK(settings.GetEnabledDigitalChannelCount() != 0, "num_channels==0, division by zero problem");
    const std::uint32_t transferSize = ComputeTransferSize(settings.GetRequiredBitRate());

    EndStreamBeforeRestart();
    if (IsFake()) {
        const std::uint32_t rateHz = settings.GetSampleRateOption().DigitalSampleRateHz();
        StartDemoStream(std::make_unique<PackedDemoSignal>(EnabledChannels(settings), rateHz, transferSize));
        return;
    }
    if (!mBitstreamLoaded)
        LoadBitstream();
    ConfigureSampling(settings);
    StartUsbStream(
        transferSize, [this] { StartAction(); }, [this] { StopAction(); });
}

void Vorsk16Device::ConfigureSampling(const DeviceSettings& settings)
{
    const std::uint32_t rateHz = settings.GetSampleRateOption().DigitalSampleRateHz();
    const auto clock = std::ranges::find(kVorsk16SampleRates, rateHz, &Vorsk16SampleRate::mRateHz);
    VORSK_CHECK(clock != kVorsk16SampleRates.end(), "Invalid sample rate set %u", rateHz);

    unsigned channelMask = 0;
    for (const std::uint32_t channel : EnabledChannels(settings))
        channelMask |= 1u << channel;

    const auto lock = GetUsbDevice().LockCommands();
    mFpga->WriteRegister(kControlRegister, kPrepare);
    mFpga->WriteRegister(kBaseClockRegister, clock->mBaseClockHz == kFastBaseClockHz);
    mFpga->WriteRegister(kDividerRegister, clock->mDivider);
    mFpga->WriteRegister(kLowChannelsRegister, LowByte(channelMask));
    mFpga->WriteRegister(kHighChannelsRegister, HighByte(channelMask));
    mFpga->WriteRegister(kControlRegister, kApplySetup);
    mFpga->WriteRegister(kControlRegister, kPrepare);
}

void Vorsk16Device::StartAction()
{
    const auto lock = GetUsbDevice().LockCommands();
    GetUsbDevice().SendCommand({kStart});
    mFpga->WriteRegister(kControlRegister, kRun);
}

void Vorsk16Device::StopAction()
{
    const auto lock = GetUsbDevice().LockCommands();
    GetUsbDevice().SendCommand({kStop});
    mFpga->WriteRegister(kControlRegister, kIdle);
    // The reply shows that the device has worked through the commands before it.
    mFpga->ReadRegister(kControlRegister);
}

void Vorsk16Device::Stop()
{
    if (!IsFake())
        VORSK_LOG("Stopping Device!");
    VorskAnalyzerDevice::Stop();
}
