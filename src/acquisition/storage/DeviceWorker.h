#pragma once

#include "acquisition/storage/SampleEncoder.h"
#include "foundation/DeviceId.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class BitCollection;
class ConditionManager;
class ProgressManager;

// Queues a device's raw buffers and encodes them on a thread of its own, so that the USB thread is never held up.
class DeviceWorker {
public:
    // The encoder writes to the collections.
    DeviceWorker(DeviceId deviceId, std::unique_ptr<SampleEncoder> encoder,
                 std::vector<std::shared_ptr<BitCollection>> collections, ProgressManager* progressManager,
                 ConditionManager* conditionManager);
    ~DeviceWorker();

    // One thread at a time calls these two.
    void AddData(std::vector<std::uint8_t> buffer);
    void Stop();

    // Every channel has published at least this many samples.
    std::uint64_t GetEndingSampleProcessed() const { return mEndingSampleProcessed; }
    bool IsIdle() const { return mUnfinishedBuffers == 0 || mHasEnded; }
    bool HasEnded() const { return mHasEnded; }
    // It failed the capture because the memory ran short, rather than for its device.
    bool RanOutOfMemory() const { return mRanOutOfMemory; }

private:
    void WorkerThread(std::stop_token stop);
    std::optional<std::vector<std::uint8_t>> TakeBuffer();
    void Process(const std::vector<std::uint8_t>& buffer);
    void DropQueue();
    void FailForLackOfMemory();

    const DeviceId mDeviceId;
    const std::unique_ptr<SampleEncoder> mEncoder;
    const std::vector<std::shared_ptr<BitCollection>> mCollections;
    ProgressManager* const mProgressManager;
    ConditionManager* const mConditionManager;

    std::uint64_t mRawBytesReceived = 0;
    std::mutex mQueueMutex;
    std::deque<std::vector<std::uint8_t>> mRawBufferQueue;
    std::atomic<std::uint64_t> mQueuedBytes = 0;
    // Those in the queue and the one being encoded.
    std::atomic<std::uint64_t> mUnfinishedBuffers = 0;
    std::atomic<std::uint64_t> mEndingSampleProcessed = 0;
    std::atomic<bool> mHasEnded = false;
    std::atomic<bool> mRanOutOfMemory = false;

    std::jthread mWorkerThread;
};
