#include "acquisition/devices/DevicesManagerInterface.h"

#include "acquisition/devices/WindowsDevicesManager.h"

#include <utility>

namespace {

template <class Callback>
Callback ForCaptureDevicesOnly(Callback callback)
{
    return [callback = std::move(callback)](const DeviceId& id, const auto&... more) {
        if (callback && IsCaptureDevice(id.mDeviceType))
            callback(id, more...);
    };
}

} // namespace

DevicesManagerInterface::DevicesManagerInterface(DeviceCallbacks callbacks, DeviceSearch search)
{
    callbacks.mConnect = ForCaptureDevicesOnly(std::move(callbacks.mConnect));
    callbacks.mDisconnect = ForCaptureDevicesOnly(std::move(callbacks.mDisconnect));
    mManager = std::make_unique<WindowsDevicesManager>(std::move(callbacks), search);
}

DevicesManagerInterface::~DevicesManagerInterface() = default;

void DevicesManagerInterface::Start()
{
    mManager->Start();
}

void DevicesManagerInterface::Stop()
{
    mManager->Stop();
}

void DevicesManagerInterface::AddFakeVorskDevice(const DeviceId& id)
{
    mManager->AddFakeVorskDevice(id);
}

void DevicesManagerInterface::AddFakeVorsk16Device(const DeviceId& id)
{
    mManager->AddFakeVorsk16Device(id);
}

void DevicesManagerInterface::RemoveFakeDataDevice(const DeviceId& id)
{
    mManager->RemoveFakeDataDevice(id);
}
