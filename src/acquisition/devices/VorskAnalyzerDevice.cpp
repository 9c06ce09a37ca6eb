#include "acquisition/devices/VorskAnalyzerDevice.h"

#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/Fx2DeviceFeatures.h"
#include "acquisition/devices/usb/UsbDevice.h"
#include "foundation/RecoverableException.h"

#include <algorithm>
#include <utility>

VorskAnalyzerDevice::VorskAnalyzerDevice(std::shared_ptr<UsbDevice> usbDevice, DeviceType type,
                                         std::initializer_list<std::uint8_t> requiredEndpoints)
    : mUsbDevice(std::move(usbDevice))
{
    const auto found = static_cast<unsigned>(std::ranges::count_if(
        requiredEndpoints, [this](std::uint8_t address) { return mUsbDevice->FindEndpoint(address).has_value(); }));
    if (found != requiredEndpoints.size())
        VORSK_THROW("Incorrect endpoint count %u", found);
    mDeviceId = DeviceId(Fx2DeviceFeatures(mUsbDevice).GetIdFromDevice(true), type);
}

VorskAnalyzerDevice::VorskAnalyzerDevice(const DeviceId& demonstrationId) : mDeviceId(demonstrationId) {}

VorskAnalyzerDevice::~VorskAnalyzerDevice() = default;

InterfaceType VorskAnalyzerDevice::GetInterfaceType() const
{
    return IsFake() ? InterfaceType::HighSpeed : mUsbDevice->GetInterfaceType();
}

DeviceSettings VorskAnalyzerDevice::CreateEmptySettings() const
{
    DeviceSettings settings(mDeviceId.mDeviceType, mDeviceId, IsFake());
    settings.SetInterfaceType(GetInterfaceType());
    return settings;
}

void VorskAnalyzerDevice::SetDataCallback(DataCallback callback)
{
    mDataCallback = std::move(callback);
}

void VorskAnalyzerDevice::SetErrorCallback(ErrorCallback callback)
{
    mErrorCallback = std::move(callback);
}

void VorskAnalyzerDevice::ClearSimulationGenerators()
{
    mSimulationGenerators.clear();
}

void VorskAnalyzerDevice::AddSimulationGenerator(SimulationGenerator generator)
{
    mSimulationGenerators.push_back(std::move(generator));
}

std::function<void(SampleBuffer&, StreamOutcome)> VorskAnalyzerDevice::MakeReadHandler() const
{
    return [this, onData = mDataCallback, onError = mErrorCallback](SampleBuffer& buffer, StreamOutcome failure) {
        if (failure) {
            if (onError)
                onError(mDeviceId, *failure);
            return;
        }
        ContractReadData(buffer);
        if (onData)
            onData(mDeviceId, std::exchange(buffer, {}));
    };
}

void VorskAnalyzerDevice::StartUsbStream(std::uint32_t transferSize, std::function<void()> startAction,
                                         std::function<void()> stopAction)
{
    mUsbDevice->StartStream(*mUsbDevice->FindEndpoint(DeviceProtocol::kStreamIn), transferSize, MakeReadHandler(),
                            std::move(startAction), std::move(stopAction));
}

void VorskAnalyzerDevice::StartDemoStream(std::unique_ptr<DemoSignal> signal)
{
    mDemoStream.Start(std::move(signal), Simulation(mDeviceId.mDeviceId, mSimulationGenerators), MakeReadHandler());
}

void VorskAnalyzerDevice::Stop()
{
    if (IsFake())
        mDemoStream.Stop();
    else
        mUsbDevice->SetStreamStopFlags();
}

void VorskAnalyzerDevice::JoinStream()
{
    if (!IsFake())
        mUsbDevice->JoinStreamThreads();
}

void VorskAnalyzerDevice::EndStream()
{
    VorskAnalyzerDevice::Stop();
    JoinStream();
}

void VorskAnalyzerDevice::EndStreamBeforeRestart()
{
    VorskAnalyzerDevice::Stop();
    if (!IsFake())
        mUsbDevice->JoinStreamThreadsBeforeRestart();
}
