#include "acquisition/devices/VorskDevice.h"

#include "acquisition/devices/demo/ByteDemoSignal.h"
#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/UsbDevice.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/SampleRateTables.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace DeviceProtocol;

VorskDevice::VorskDevice(std::shared_ptr<UsbDevice> usbDevice)
    : VorskAnalyzerDevice(std::move(usbDevice), DeviceType::Vorsk, {kCommandOut, kCommandIn, kStreamIn, kStreamOut})
{
}

VorskDevice::VorskDevice(const DeviceId& demonstrationId) : VorskAnalyzerDevice(demonstrationId) {}

VorskDevice::~VorskDevice()
{
    EndStream();
}

DeviceSettings VorskDevice::CreateDeviceSettings() const
{
    DeviceSettings settings = CreateEmptySettings();
    for (unsigned channel = 0; channel < ByteDemoSignal::kChannelCount; ++channel)
        settings.AddChannel(false, EnableMode::AlwaysOn, EnableMode::Unavailable);

    std::vector<std::uint32_t> rates;
    for (const VorskSampleRate& rate : kVorskSampleRates)
        rates.push_back(rate.mRateHz);
    settings.SetDigitalOnlyPerformanceSampleRates(std::move(rates));
    return settings;
}

std::uint32_t VorskDevice::ComputeTransferSize(std::uint32_t rateHz)
{
    constexpr double kBlocksPerMegahertz = 620.0 / 119.0;
    if (rateHz < 200'000)
        return kTransferBlockSize;
    const int blocks = static_cast<int>(rateHz / 1e6 * kBlocksPerMegahertz);
    VORSK_CHECK(blocks >= 1 && blocks <= 125, "Invalid multiplier: %d", blocks);
    return static_cast<std::uint32_t>(blocks) * kTransferBlockSize;
}

void VorskDevice::StartSampling(const DeviceSettings& settings)
{
    const std::uint32_t rateHz = settings.GetSampleRateOption().DigitalSampleRateHz();
    const auto clock = std::ranges::find(kVorskSampleRates, rateHz, &VorskSampleRate::mRateHz);
    VORSK_CHECK(clock != kVorskSampleRates.end(), "invalid sample rate");
    const std::uint32_t transferSize = ComputeTransferSize(rateHz);

    EndStreamBeforeRestart();
    mLowSpeedDivider = clock->mLowSpeedDivider;

    if (IsFake()) {
        if (mEdgePattern.size() != transferSize)
            mEdgePattern = ByteDemoSignal::MakeEdgePattern(transferSize);
        StartDemoStream(std::make_unique<ByteDemoSignal>(mEdgePattern, rateHz, mLowSpeedDivider));
        return;
    }
    const auto startAction = [this, divider = clock->mClockDivider] { GetUsbDevice().SendCommand({kStart, divider}); };
    const auto stopAction = [this] { GetUsbDevice().SendCommand({kStop}); };
    StartUsbStream(transferSize, startAction, stopAction);
}

void VorskDevice::ContractReadData(SampleBuffer& buffer) const
{
    if (mLowSpeedDivider == 1)
        return;
    const std::size_t kept = buffer.size() / mLowSpeedDivider;
    for (std::size_t sample = 1; sample < kept; ++sample)
        buffer[sample] = buffer[sample * mLowSpeedDivider];
    buffer.resize(kept);
}
