#pragma once

#include "acquisition/devices/DeviceCallbacks.h"

#include <memory>

class DevicesManager;

// The device layer as the capture engine sees it: of all that is attached, only the devices that can capture.
class DevicesManagerInterface {
public:
    // The connect callback is only ever given a VorskDevice or a Vorsk16Device.
    DevicesManagerInterface(DeviceCallbacks callbacks, DeviceSearch search);
    ~DevicesManagerInterface();

    // No callback runs before Start or after Stop.
    void Start();
    void Stop();

    // For use inside the callbacks. Each calls the connect or disconnect callback before it returns.
    void AddFakeVorskDevice(const DeviceId& id);
    void AddFakeVorsk16Device(const DeviceId& id);
    void RemoveFakeDataDevice(const DeviceId& id);

private:
    std::unique_ptr<DevicesManager> mManager;
};
