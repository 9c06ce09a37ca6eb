#include "acquisition/storage/DeviceWorker.h"

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ConditionManager.h"
#include "acquisition/storage/MemoryGuard.h"
#include "acquisition/storage/ProgressManager.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"

#include <cinttypes>
#include <new>
#include <utility>

DeviceWorker::DeviceWorker(DeviceId deviceId, std::unique_ptr<SampleEncoder> encoder,
                           std::vector<std::shared_ptr<BitCollection>> collections, ProgressManager* progressManager,
                           ConditionManager* conditionManager)
    : mDeviceId(deviceId), mEncoder(std::move(encoder)), mCollections(std::move(collections)),
      mProgressManager(progressManager), mConditionManager(conditionManager),
      mWorkerThread(StartThread("Device worker", [this](std::stop_token stop) { WorkerThread(std::move(stop)); }))
{
}

DeviceWorker::~DeviceWorker()
{
    Stop();
    DropQueue();
}

void DeviceWorker::AddData(std::vector<std::uint8_t> buffer)
{
    // Nobody would take it off the queue.
    if (mWorkerThread.get_stop_token().stop_requested() || mHasEnded)
        return;
    try {
        const std::size_t byteCount = buffer.size();
        // The queue grows only while the worker is behind.
        if (mQueuedBytes != 0)
            MemoryGuard::Instance().Require(byteCount);
        const std::lock_guard lock(mQueueMutex);
        mRawBufferQueue.push_back(std::move(buffer));
        mRawBytesReceived += byteCount;
        mQueuedBytes += byteCount;
        ++mUnfinishedBuffers;
    } catch (const std::bad_alloc&) {
        // With this buffer lost, every later sample would be stored at the wrong time.
        Stop();
        FailForLackOfMemory();
        return;
    }
    mProgressManager->ReportSamplesCollected(mDeviceId, mEncoder->CountSamples(mRawBytesReceived));
}

void DeviceWorker::Stop()
{
    if (!mWorkerThread.joinable())
        return;
    mWorkerThread.request_stop();
    mConditionManager->mMoreUnprocessedDataReadyCondition->Notify();
    mWorkerThread.join();
}

void DeviceWorker::WorkerThread(std::stop_token stop)
{
    SetThreadName("Device worker");
    DllSafeCondition& moreData = *mConditionManager->mMoreUnprocessedDataReadyCondition;
    try {
        while (true) {
            const std::uint64_t notifications = moreData.GetNotificationCount();
            if (stop.stop_requested())
                break;
            if (const auto buffer = TakeBuffer())
                Process(*buffer);
            else
                moreData.TimedWaitSince(notifications, kCaptureWaitStepMs);
        }
    } catch (const std::bad_alloc&) {
        // What the channels have published is whole and stays readable.
        FailForLackOfMemory();
    }
    mHasEnded = true;
    mConditionManager->mMoreProcessedDataReadyCondition->Notify();
}

std::optional<std::vector<std::uint8_t>> DeviceWorker::TakeBuffer()
{
    const std::lock_guard lock(mQueueMutex);
    if (mRawBufferQueue.empty())
        return std::nullopt;
    std::vector<std::uint8_t> buffer = std::move(mRawBufferQueue.front());
    mRawBufferQueue.pop_front();
    mQueuedBytes -= buffer.size();
    return buffer;
}

void DeviceWorker::Process(const std::vector<std::uint8_t>& buffer)
{
    const std::uint64_t sampleCount = mEncoder->Encode(buffer);
    std::uint64_t memoryBytes = mQueuedBytes;
    for (const auto& collection : mCollections) {
        collection->Commit();
        memoryBytes += collection->GetMemoryUsedBytes();
    }
    mEndingSampleProcessed = sampleCount;
    --mUnfinishedBuffers;
    mProgressManager->ReportSamplesProcessed(mDeviceId, sampleCount, memoryBytes);
}

void DeviceWorker::DropQueue()
{
    const std::lock_guard lock(mQueueMutex);
    mRawBufferQueue.clear();
    if (const std::uint64_t byteCount = mQueuedBytes.exchange(0))
        VORSK_LOG("Deleted %" PRIu64 " unprocessed Data", byteCount);
}

void DeviceWorker::FailForLackOfMemory()
{
    // Before the error, so that whoever sees the error also sees why.
    mRanOutOfMemory = true;
    mProgressManager->SetError();
    DropQueue();
    VORSK_LOG("Out of memory while storing samples");
}
