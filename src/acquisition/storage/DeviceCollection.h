#pragma once

#include "foundation/DeviceId.h"
#include "foundation/PackingType.h"

#include <vorsk/Channel.h>

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class BitCollection;
class ConditionManager;
class Device;
class ProgressManager;
struct DeviceCollectionRecord;

// The sample store of one capture: its devices and their channels. Every operation may be called from any thread.
class DeviceCollection {
public:
    // Both managers must outlive the store.
    DeviceCollection(std::uint32_t analogSampleRateHz, std::uint32_t digitalSampleRateHz,
                     ProgressManager* progressManager, ConditionManager* conditionManager);
    ~DeviceCollection();

    // Starts the device's worker thread.
    void AddDevice(DeviceId deviceId, std::vector<Channel> channels, std::uint32_t digitalSampleRateHz,
                   std::uint32_t analogSampleRateHz, PackingType packingType);
    // Registers the devices as data sources.
    void FinishedAddingDevices();
    // Queues raw samples for the device's worker and returns at once. Running out of memory, here or on the worker,
    // becomes the capture's error.
    void AddData(std::vector<std::uint8_t> buffer, DeviceId deviceId);
    // For good: buffers that are still queued are never encoded.
    void StopWorkerThreads();
    // Every buffer handed in so far is encoded and readable, or never will be. Both this and IsFinal are already true
    // at the notification of mMoreProcessedDataReadyCondition that follows the change.
    bool IsIdle() const;
    // No sample will ever be added: the store was loaded, or its workers have stopped or failed.
    bool IsFinal() const;
    // For a part of the capture outside the store, such as the device's stream, that could not get memory: the capture
    // fails as it does when the store runs short, and what the store holds stays readable.
    void FailForLackOfMemory();
    // The capture's error, if it has one, is that the memory ran short while its samples were taken or stored.
    bool RanOutOfMemory() const;

    // Whether GetBitCollection accepts the channel; any other is a fatal error there.
    bool HasBitCollection(const Channel& channel) const;
    std::shared_ptr<BitCollection> GetBitCollection(const Channel& channel) const;
    std::vector<Channel> GetChannels() const;
    // The digital rate.
    std::uint32_t GetSampleRateHz() const;
    ProgressManager* GetProgressManager() const { return mProgressManager; }

    // What a session file keeps. It shares the store's memory and stays as it is while a capture goes on. Take the
    // progress record first, so that it never counts more samples than this one holds.
    DeviceCollectionRecord GetRecord() const;
    // Fills a new store, which is then only read. Restore the progress manager first: the samples must bear it out.
    // Throws InvalidStoreError, and changes nothing, if any invariant is broken.
    void Restore(const DeviceCollectionRecord& record);

private:
    // Expects mLock to be held.
    Device& GetDevice(std::uint64_t deviceNumber) const;

    mutable std::mutex mLock;
    std::map<std::uint64_t, std::uint32_t> mDeviceIdToIndex;
    std::vector<std::unique_ptr<Device>> mDevices;
    std::vector<std::uint64_t> mDeviceIds;
    std::vector<Channel> mChannels;
    std::vector<std::uint32_t> mDeviceSampleRates;
    std::uint32_t mCollectionSampleRateHz;
    std::uint32_t mCollectionAnalogSampleRateHz;
    ProgressManager* mProgressManager;
    ConditionManager* mConditionManager;
    std::atomic<bool> mOutsideRanOutOfMemory = false;
};
