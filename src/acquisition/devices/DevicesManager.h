#pragma once

#include "acquisition/devices/DeviceCallbacks.h"
#include "foundation/DeviceId.h"

#include <map>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

// The registry of the attached devices, real and demonstration, and the "USB Connection" thread that keeps it up to
// date. No callback runs under its lock, so a callback may add and remove demonstration devices.
class DevicesManager {
public:
    explicit DevicesManager(DeviceCallbacks callbacks);
    virtual ~DevicesManager();

    void Start();

    // Ends the thread after the device or callback it is busy with.
    void Stop();

    // Each calls the connect or disconnect callback before it returns.
    void AddFakeVorskDevice(const DeviceId& id);
    void AddFakeVorsk16Device(const DeviceId& id);
    void RemoveFakeDataDevice(const DeviceId& id);

protected:
    // The thread's body. A class that implements it calls Stop in its destructor.
    virtual void PollForDevices(const std::stop_token& stop) = 0;

    // Registers and reports a device; false, without a report, when its id is taken.
    bool AddDevice(const DeviceId& id, const std::shared_ptr<GenericDevice>& device);
    void RemoveDevice(const DeviceId& id);

    const DeviceCallbacks mCallbacks;

private:
    void AddFakeDevice(const DeviceId& id, const std::shared_ptr<GenericDevice>& device);
    std::shared_ptr<GenericDevice> Unregister(const DeviceId& id);
    void ReportRemoval(const DeviceId& id) const;

    std::mutex mMutex;
    std::map<DeviceId, std::shared_ptr<GenericDevice>> mDevices;
    std::jthread mPollThread;
};
