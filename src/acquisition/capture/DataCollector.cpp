#include "acquisition/capture/DataCollector.h"

#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManager.h"
#include "foundation/VorskDebug.h"

#include <cinttypes>
#include <utility>

DataCollector::DataCollector(std::weak_ptr<DeviceCollection> collection, std::function<void()> onFull)
    : mDeviceCollection(std::move(collection)), mOnFull(std::move(onFull))
{
}

void DataCollector::OnData(const DeviceId& id, SampleBuffer buffer)
{
    const std::lock_guard lock(mMutex);
    const std::shared_ptr<DeviceCollection> collection = mDeviceCollection.lock();
    if (!collection)
        VORSK_LOG("Warning: mDeviceCollection is not in scope");
    else if (!collection->GetProgressManager()->IsFull())
        collection->AddData(std::move(buffer), id);
    else if (mOnFull)
        mOnFull();
}

void DataCollector::OnError(const DeviceId& id, StreamFailure failure)
{
    VORSK_LOG("On Error Event. Id: %" PRIu64, id.mDeviceId);
    const std::lock_guard lock(mMutex);
    const std::shared_ptr<DeviceCollection> collection = mDeviceCollection.lock();
    // A capture that has all its samples is not spoilt by what happens to the device afterwards.
    if (!collection || collection->GetProgressManager()->IsFull())
        return;
    if (failure == StreamFailure::OutOfMemory)
        collection->FailForLackOfMemory();
    else
        collection->GetProgressManager()->SetError();
}

void DataCollector::Close()
{
    const std::lock_guard lock(mMutex);
    mDeviceCollection.reset();
}
