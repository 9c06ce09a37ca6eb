#include "support/storage/StoreFixture.h"

#include "acquisition/storage/RunWriter.h"
#include "acquisition/storage/StoreRecords.h"

#include <algorithm>
#include <chrono>
#include <random>

namespace {

constexpr std::uint64_t kTriggerId = 1;

// A collection together with the managers that it points to.
struct OwnedCollection {
    ConditionManagerImplementation mConditions;
    ProgressManagerImplementation mProgress{&mConditions};
    BitCollection mCollection{&mProgress};
};

TestStore MakeEmptyStore(std::size_t channelCount, const StoreOptions& options)
{
    TestStore store;
    store.mConditionManager = std::make_unique<ConditionManagerImplementation>();
    store.mProgressManager = std::make_unique<ProgressManagerImplementation>(store.mConditionManager.get());
    store.mDeviceCollection = std::make_shared<DeviceCollection>(0, options.mSampleRateHz, store.mProgressManager.get(),
                                                                 store.mConditionManager.get());
    store.mDeviceId = options.mDeviceId;
    for (std::uint32_t position = 0; position < channelCount; ++position) {
        store.mChannels.emplace_back(options.mDeviceId.mDeviceId,
                                     options.mChannelIndexes.empty() ? position : options.mChannelIndexes.at(position));
    }
    return store;
}

// Calls the function with each [from, to) in which the signal is high.
template <typename Function>
void ForEachHighRun(const Signal& signal, std::uint64_t sampleCount, Function function)
{
    std::uint64_t from = 0;
    int level = signal.mInitialLevel;
    for (std::size_t edge = 0; from < sampleCount; ++edge, level ^= 1) {
        const std::uint64_t to = edge < signal.mEdges.size() ? std::min(signal.mEdges[edge], sampleCount) : sampleCount;
        if (level != 0)
            function(from, to);
        from = to;
    }
}

} // namespace

int Signal::LevelAt(std::uint64_t sample) const
{
    return mInitialLevel ^ static_cast<int>((std::ranges::upper_bound(mEdges, sample) - mEdges.begin()) % 2);
}

Signal PeriodicSignal(std::uint64_t first, std::uint64_t spacing, std::uint64_t edgeCount, int initialLevel)
{
    Signal signal{initialLevel, std::vector<std::uint64_t>(edgeCount)};
    for (std::uint64_t edge = 0; edge < edgeCount; ++edge)
        signal.mEdges[edge] = first + edge * spacing;
    return signal;
}

Signal RandomSignal(std::uint64_t seed, std::uint64_t shortest, std::uint64_t longest, std::uint64_t sampleCount)
{
    std::mt19937_64 random(seed);
    std::uniform_int_distribution<std::uint64_t> length(shortest, longest);
    Signal signal{static_cast<int>(random() % 2), {}};
    for (std::uint64_t edge = length(random); edge < sampleCount; edge += length(random))
        signal.mEdges.push_back(edge);
    return signal;
}

std::shared_ptr<BitCollection> MakeBitCollection(const Signal& signal, std::uint64_t sampleCount,
                                                 std::uint64_t beginning, std::uint32_t multiplier)
{
    const auto owner = std::make_shared<OwnedCollection>();
    owner->mProgress.RegisterAsAlgorithm(kTriggerId, true, 1);
    owner->mProgress.SetCaptureSampleCounts(0, sampleCount * multiplier);
    owner->mProgress.ReportTriggerFound(kTriggerId, beginning * multiplier);

    BitCollection& collection = owner->mCollection;
    collection.SetSampleRateMultiplier(multiplier);
    RunWriter& writer = collection.GetWriter();
    if (signal.mInitialLevel != 0 && sampleCount != 0)
        writer.AddEdge(0);
    for (const std::uint64_t edge : signal.mEdges) {
        if (edge < sampleCount)
            writer.AddEdge(edge);
    }
    writer.ExtendTo(sampleCount);
    collection.Commit();
    return {owner, &collection};
}

Signal ReadSignal(const BitCollection& collection)
{
    auto position = collection.FindNearest(0);
    Signal signal{position.mBit, {}};
    while (!(++position).IsAtEnd())
        signal.mEdges.push_back(position.GetSampleNumber());
    return signal;
}

std::vector<std::uint8_t> PackSamples(const std::vector<Signal>& channelSignals, std::uint64_t sampleCount,
                                      PackingType packingType)
{
    const bool isBytePerSample = packingType == PackingType::BytePerSample;
    const std::size_t groupBytes = 2 * channelSignals.size();
    std::vector<std::uint8_t> bytes(isBytePerSample ? sampleCount : sampleCount / 16 * groupBytes);
    for (std::size_t channel = 0; channel < channelSignals.size(); ++channel) {
        ForEachHighRun(channelSignals[channel], sampleCount, [&](std::uint64_t from, std::uint64_t to) {
            for (std::uint64_t sample = from; sample < to; ++sample) {
                if (isBytePerSample)
                    bytes[sample] |= 1 << channel;
                else
                    bytes[sample / 16 * groupBytes + 2 * channel + (sample % 16 < 8 ? 1 : 0)] |= 0x80 >> sample % 8;
            }
        });
    }
    return bytes;
}

std::shared_ptr<BitCollection> TestStore::GetBitCollection(std::size_t position) const
{
    return mDeviceCollection->GetBitCollection(mChannels.at(position));
}

TestStore MakeFinishedStore(const std::vector<Signal>& channelSignals, std::uint64_t sampleCount,
                            const StoreOptions& options)
{
    TestStore store = MakeEmptyStore(channelSignals.size(), options);

    const auto device = std::make_shared<DeviceRecord>();
    device->mEndingSampleProcessed = sampleCount;
    device->mChannels = store.mChannels;
    std::uint64_t memoryBytes = 0;
    for (const Signal& signal : channelSignals) {
        const auto collection = MakeBitCollection(signal, sampleCount, options.mFirstSample);
        memoryBytes += collection->GetMemoryUsedBytes();
        device->mBitCollections.push_back(std::make_shared<BitCollectionRecord>(collection->GetRecord()));
    }

    const std::uint64_t trigger = std::max(options.mFirstSample, options.mTriggerSample);
    store.mProgressManager->Restore({.mFirstSample = options.mFirstSample,
                                     .mTriggerSample = trigger,
                                     .mTargetSample = sampleCount,
                                     .mTriggered = true,
                                     .mPostTriggerSamples = sampleCount - trigger,
                                     .mPreTriggerBufferSize = trigger - options.mFirstSample,
                                     .mIsTrigger = trigger != 0,
                                     .mInitialProcessedDataAvalible = true,
                                     .mDataSources = {{store.mDeviceId, {sampleCount, sampleCount, memoryBytes}}}});
    store.mConditionManager->Restore({true, true, true, true});
    store.mDeviceCollection->Restore({.mCollectionSampleRateHz = options.mSampleRateHz,
                                      .mDeviceIdToIndex = {{store.mDeviceId.mDeviceId, 0}},
                                      .mDevices = {device},
                                      .mDeviceIds = {store.mDeviceId.mDeviceId},
                                      .mChannels = store.mChannels,
                                      .mDeviceSampleRates = {options.mSampleRateHz}});
    return store;
}

TestStore MakeLiveStore(std::size_t channelCount, PackingType packingType, const StoreOptions& options)
{
    TestStore store = MakeEmptyStore(channelCount, options);
    store.mDeviceCollection->AddDevice(store.mDeviceId, store.mChannels, options.mSampleRateHz, 0, packingType);
    store.mDeviceCollection->FinishedAddingDevices();
    return store;
}

bool WaitUntilProcessed(const TestStore& store, std::uint64_t sampleCount)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    DllSafeCondition& moreData = *store.mConditionManager->mMoreProcessedDataReadyCondition;
    while (!store.mProgressManager->HasError() && std::chrono::steady_clock::now() < deadline) {
        const std::uint64_t notifications = moreData.GetNotificationCount();
        if (store.mProgressManager->GetOverallProgress().mSamplesProcessed >= sampleCount)
            return true;
        moreData.TimedWaitSince(notifications, kCaptureWaitStepMs);
    }
    return false;
}
