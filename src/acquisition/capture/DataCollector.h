#pragma once

#include "acquisition/devices/DeviceCallbacks.h"

#include <functional>
#include <memory>
#include <mutex>

class DeviceCollection;

// Receives a device's buffers on its stream thread, and feeds the sample store until the capture is full.
class DataCollector {
public:
    // `onFull`, which may be empty, runs on the stream thread for every buffer beyond the capture's target.
    DataCollector(std::weak_ptr<DeviceCollection> collection, std::function<void()> onFull);

    void OnData(const DeviceId& id, SampleBuffer buffer);
    void OnError(const DeviceId& id, StreamFailure failure);

    // Waits for a call in progress; later ones touch nothing. Not to be called under a lock that `onFull` takes.
    void Close();

private:
    std::mutex mMutex;
    std::weak_ptr<DeviceCollection> mDeviceCollection;
    const std::function<void()> mOnFull;
};
