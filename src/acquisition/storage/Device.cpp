#include "acquisition/storage/Device.h"

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceWorker.h"
#include "acquisition/storage/InvalidStoreError.h"
#include "acquisition/storage/SampleEncoder.h"
#include "acquisition/storage/StoreRecords.h"
#include "foundation/ComputationUtilities.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <utility>

Device::Device(DeviceId id, std::vector<Channel> channels, std::uint32_t digitalSampleRateHz,
               std::uint32_t analogSampleRateHz, PackingType packingType, ProgressManager* progressManager,
               ConditionManager* conditionManager)
    : mId(id), mChannels(std::move(channels)),
      mDigitalChannels(Channel::FilterChannelType(mChannels, ChannelDataType::Digital))
{
    if (analogSampleRateHz != 0)
        LcmWithFactors(digitalSampleRateHz, analogSampleRateHz, &mSampleRateMultiplier, &mAnalogSampleRateMultiplier);

    std::vector<SampleEncoder::Output> outputs;
    for (const Channel& channel : mDigitalChannels) {
        const auto& collection = mBitCollections.emplace_back(std::make_shared<BitCollection>(progressManager));
        collection->SetSampleRateMultiplier(mSampleRateMultiplier);
        outputs.push_back({channel.mChannelIndex, &collection->GetWriter()});
    }
    mWorker = std::make_unique<DeviceWorker>(mId, SampleEncoder::Create(packingType, std::move(outputs)),
                                             mBitCollections, progressManager, conditionManager);
}

Device::Device(const DeviceRecord& record)
    : mChannels(record.mChannels), mSampleRateMultiplier(record.mSampleRateMultiplier),
      mAnalogSampleRateMultiplier(record.mAnalogSampleRateMultiplier),
      mDigitalChannels(Channel::FilterChannelType(mChannels, ChannelDataType::Digital)),
      mLoadedSampleCount(record.mEndingSampleProcessed)
{
    constexpr auto Require = InvalidStoreError::ThrowUnless;
    Require(record.mBitCollections.size() == mDigitalChannels.size(), "a device's samples do not match its channels");
    for (const auto& collection : record.mBitCollections) {
        Require(collection != nullptr, "a channel has no samples");
        Require(collection->mSampleRateMultiplier == mSampleRateMultiplier, "a channel's rate is not its device's");
        Require(collection->mEndingSample >= mLoadedSampleCount, "a channel is shorter than its device's recording");
        mBitCollections.push_back(std::make_shared<BitCollection>(*collection));
    }
}

Device::~Device() = default;

void Device::AddData(std::vector<std::uint8_t> buffer)
{
    VORSK_CHECK(mWorker, "A loaded device takes no data");
    mWorker->AddData(std::move(buffer));
}

void Device::StopWorkerThread()
{
    if (mWorker)
        mWorker->Stop();
}

bool Device::IsIdle() const
{
    return !mWorker || mWorker->IsIdle();
}

bool Device::IsFinal() const
{
    return !mWorker || mWorker->HasEnded();
}

bool Device::RanOutOfMemory() const
{
    return mWorker && mWorker->RanOutOfMemory();
}

std::shared_ptr<BitCollection> Device::FindBitCollection(const Channel& channel) const
{
    const auto found = std::ranges::find(mDigitalChannels, channel);
    return found != mDigitalChannels.end() ? mBitCollections[found - mDigitalChannels.begin()] : nullptr;
}

DeviceRecord Device::GetRecord() const
{
    // The count comes first, so that a worker which is still busy can only make the channels longer than it says.
    DeviceRecord record{.mEndingSampleProcessed = mWorker ? mWorker->GetEndingSampleProcessed() : mLoadedSampleCount,
                        .mBitCollections = {},
                        .mSampleRateMultiplier = mSampleRateMultiplier,
                        .mAnalogSampleRateMultiplier = mAnalogSampleRateMultiplier,
                        .mChannels = mChannels};
    for (const auto& collection : mBitCollections)
        record.mBitCollections.push_back(std::make_shared<BitCollectionRecord>(collection->GetRecord()));
    return record;
}
