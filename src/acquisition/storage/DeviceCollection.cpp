#include "acquisition/storage/DeviceCollection.h"

#include "acquisition/storage/Device.h"
#include "acquisition/storage/InvalidStoreError.h"
#include "acquisition/storage/ProgressManager.h"
#include "acquisition/storage/StoreRecords.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <cinttypes>
#include <utility>

namespace {

constexpr auto Require = InvalidStoreError::ThrowUnless;

// The levels of all channels at one sample are handed around as the bits of one word.
constexpr std::size_t kMostChannels = 64;

void CheckDeviceLists(const DeviceCollectionRecord& record)
{
    const std::size_t deviceCount = record.mDevices.size();
    Require(deviceCount != 0, "Require at least one device");
    Require(record.mDeviceIds.size() == deviceCount && record.mDeviceIdToIndex.size() == deviceCount &&
                record.mDeviceSampleRates.size() == deviceCount,
            "the lists of devices differ in length");
    Require(record.mCollectionSampleRateHz != 0 && std::ranges::count(record.mDeviceSampleRates, 0u) == 0,
            "a sample rate is 0");

    std::vector<Channel> channels;
    for (std::size_t position = 0; position < deviceCount; ++position) {
        const std::uint64_t number = record.mDeviceIds[position];
        const auto mapped = record.mDeviceIdToIndex.find(number);
        Require(mapped != record.mDeviceIdToIndex.end() && mapped->second == position, "the lists of devices disagree");
        Require(record.mDevices[position] != nullptr, "a device is missing");
        for (const Channel& channel : record.mDevices[position]->mChannels) {
            Require(channel.mDeviceId == number, "a device has another device's channel");
            Require(channel.mDataType == ChannelDataType::Digital || channel.mDataType == ChannelDataType::Analog,
                    "a channel is of an unknown kind");
            Require(std::ranges::find(channels, channel) == channels.end(), "a channel is listed twice");
            Require(channels.size() < kMostChannels, "there are too many channels");
            channels.push_back(channel);
        }
    }
    Require(channels == record.mChannels, "the capture's channels are not those of its devices");
}

// Readers take the range of the capture from the progress manager, and then expect every channel to hold it.
void CheckAgainstProgress(const DeviceCollectionRecord& record, const ProgressManager& progress)
{
    Require(progress.IsTriggered(), "the capture was never triggered");
    const std::uint64_t first = progress.GetStartingSample();
    const std::uint64_t processed = progress.GetOverallProgress().mSamplesProcessed;
    for (const auto& device : record.mDevices) {
        Require(processed <= device->mEndingSampleProcessed, "the capture counts more samples than it holds");
        for (const auto& collection : device->mBitCollections) {
            const std::uint64_t storedFirst = first / collection->mSampleRateMultiplier;
            Require(collection->mBeginningSample <= storedFirst && storedFirst <= collection->mEndingSample,
                    "a channel lacks the capture's first sample");
        }
    }
}

} // namespace

DeviceCollection::DeviceCollection(std::uint32_t analogSampleRateHz, std::uint32_t digitalSampleRateHz,
                                   ProgressManager* progressManager, ConditionManager* conditionManager)
    : mCollectionSampleRateHz(digitalSampleRateHz), mCollectionAnalogSampleRateHz(analogSampleRateHz),
      mProgressManager(progressManager), mConditionManager(conditionManager)
{
}

DeviceCollection::~DeviceCollection() = default;

void DeviceCollection::AddDevice(DeviceId deviceId, std::vector<Channel> channels, std::uint32_t digitalSampleRateHz,
                                 std::uint32_t analogSampleRateHz, PackingType packingType)
{
    const std::lock_guard lock(mLock);
    VORSK_CHECK(!mDeviceIdToIndex.contains(deviceId.mDeviceId),
                "Attempting to AddDevice that has already been added, %" PRIu64, deviceId.mDeviceId);
    mDevices.push_back(std::make_unique<Device>(deviceId, channels, digitalSampleRateHz, analogSampleRateHz,
                                                packingType, mProgressManager, mConditionManager));
    mDeviceIdToIndex[deviceId.mDeviceId] = static_cast<std::uint32_t>(mDeviceIds.size());
    mDeviceIds.push_back(deviceId.mDeviceId);
    mDeviceSampleRates.push_back(digitalSampleRateHz);
    mChannels.insert(mChannels.end(), channels.begin(), channels.end());
}

void DeviceCollection::FinishedAddingDevices()
{
    const std::lock_guard lock(mLock);
    VORSK_CHECK(!mDevices.empty(), "Require at least one device");
    for (const auto& device : mDevices)
        mProgressManager->RegisterAsDataSource(device->GetId());
}

void DeviceCollection::AddData(std::vector<std::uint8_t> buffer, DeviceId deviceId)
{
    const std::lock_guard lock(mLock);
    GetDevice(deviceId.mDeviceId).AddData(std::move(buffer));
}

void DeviceCollection::StopWorkerThreads()
{
    const std::lock_guard lock(mLock);
    for (const auto& device : mDevices)
        device->StopWorkerThread();
}

bool DeviceCollection::IsIdle() const
{
    const std::lock_guard lock(mLock);
    return std::ranges::all_of(mDevices, &Device::IsIdle);
}

bool DeviceCollection::IsFinal() const
{
    const std::lock_guard lock(mLock);
    return std::ranges::all_of(mDevices, &Device::IsFinal);
}

void DeviceCollection::FailForLackOfMemory()
{
    // Before the error, so that whoever sees the error also sees why.
    mOutsideRanOutOfMemory = true;
    mProgressManager->SetError();
    VORSK_LOG("Out of memory while capturing");
}

bool DeviceCollection::RanOutOfMemory() const
{
    const std::lock_guard lock(mLock);
    return mOutsideRanOutOfMemory || std::ranges::any_of(mDevices, &Device::RanOutOfMemory);
}

bool DeviceCollection::HasBitCollection(const Channel& channel) const
{
    const std::lock_guard lock(mLock);
    return mDeviceIdToIndex.contains(channel.mDeviceId) && GetDevice(channel.mDeviceId).FindBitCollection(channel);
}

std::shared_ptr<BitCollection> DeviceCollection::GetBitCollection(const Channel& channel) const
{
    const std::lock_guard lock(mLock);
    VORSK_CHECK(channel.mDataType == ChannelDataType::Digital, "trying to get bit collection for analog channel");
    auto collection = GetDevice(channel.mDeviceId).FindBitCollection(channel);
    VORSK_CHECK(collection, "channel doesn't exist");
    return collection;
}

std::vector<Channel> DeviceCollection::GetChannels() const
{
    const std::lock_guard lock(mLock);
    return mChannels;
}

std::uint32_t DeviceCollection::GetSampleRateHz() const
{
    const std::lock_guard lock(mLock);
    return mCollectionSampleRateHz;
}

DeviceCollectionRecord DeviceCollection::GetRecord() const
{
    const std::lock_guard lock(mLock);
    DeviceCollectionRecord record{.mCollectionSampleRateHz = mCollectionSampleRateHz,
                                  .mCollectionAnalogSampleRateHz = mCollectionAnalogSampleRateHz,
                                  .mDeviceIdToIndex = mDeviceIdToIndex,
                                  .mDevices = {},
                                  .mDeviceIds = mDeviceIds,
                                  .mChannels = mChannels,
                                  .mDeviceSampleRates = mDeviceSampleRates};
    for (const auto& device : mDevices)
        record.mDevices.push_back(std::make_shared<DeviceRecord>(device->GetRecord()));
    return record;
}

void DeviceCollection::Restore(const DeviceCollectionRecord& record)
{
    CheckDeviceLists(record);
    std::vector<std::unique_ptr<Device>> devices;
    for (const auto& device : record.mDevices)
        devices.push_back(std::make_unique<Device>(*device));
    CheckAgainstProgress(record, *mProgressManager);

    const std::lock_guard lock(mLock);
    mDevices = std::move(devices);
    mDeviceIdToIndex = record.mDeviceIdToIndex;
    mDeviceIds = record.mDeviceIds;
    mChannels = record.mChannels;
    mDeviceSampleRates = record.mDeviceSampleRates;
    mCollectionSampleRateHz = record.mCollectionSampleRateHz;
    mCollectionAnalogSampleRateHz = record.mCollectionAnalogSampleRateHz;
}

Device& DeviceCollection::GetDevice(std::uint64_t deviceNumber) const
{
    const auto found = mDeviceIdToIndex.find(deviceNumber);
    VORSK_CHECK(found != mDeviceIdToIndex.end(), "device_id does not exist");
    return *mDevices[found->second];
}
