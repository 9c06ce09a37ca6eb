#pragma once

#include "foundation/DeviceId.h"
#include "foundation/PackingType.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <vector>

class BitCollection;
class ConditionManager;
class DeviceWorker;
class ProgressManager;
struct DeviceRecord;

// One device's share of the sample store. Its DeviceCollection serialises the calls.
class Device {
public:
    // For a capture: starts the worker.
    Device(DeviceId id, std::vector<Channel> channels, std::uint32_t digitalSampleRateHz,
           std::uint32_t analogSampleRateHz, PackingType packingType, ProgressManager* progressManager,
           ConditionManager* conditionManager);
    // A loaded device, which is only read. Throws InvalidStoreError.
    explicit Device(const DeviceRecord& record);
    ~Device();

    DeviceId GetId() const { return mId; }

    void AddData(std::vector<std::uint8_t> buffer);
    void StopWorkerThread();
    bool IsIdle() const;
    bool IsFinal() const;
    bool RanOutOfMemory() const;

    // Null if the channel is not one of the device's digital channels.
    std::shared_ptr<BitCollection> FindBitCollection(const Channel& channel) const;

    DeviceRecord GetRecord() const;

private:
    DeviceId mId;
    std::vector<Channel> mChannels;
    // The capture's time base over the digital and over the analog rate; the latter is 0 without an analog rate.
    std::uint32_t mSampleRateMultiplier = 1;
    std::uint32_t mAnalogSampleRateMultiplier = 0;
    // One collection for each digital channel, in the same order.
    std::vector<Channel> mDigitalChannels;
    std::vector<std::shared_ptr<BitCollection>> mBitCollections;

    // A device has either a worker, which counts the samples, or the count that it was loaded with.
    std::unique_ptr<DeviceWorker> mWorker;
    std::uint64_t mLoadedSampleCount = 0;
};
