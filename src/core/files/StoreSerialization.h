#pragma once

// The stored form of the sample store's records, in both the binary and the XML archive. It lives here so that the
// store need not know of archives.

#include "core/files/SessionFileContent.h"
#include "foundation/serialization/SerializableChannel.h"
#include "foundation/serialization/Stored.h"

#include <boost/serialization/binary_object.hpp>

#include <bit>
#include <concepts>
#include <cstdint>
#include <map>

static_assert(std::endian::native == std::endian::little, "Chunks are stored as they lie in memory.");

template <class Record>
requires std::same_as<Record, DataSourceProgress> || std::same_as<Record, ProgressRecord> ||
    std::same_as<Record, BitCollectionRecord> || std::same_as<Record, DeviceRecord> ||
    std::same_as<Record, DeviceCollectionRecord>
struct boost::serialization::version<Record> {
    static constexpr int value = 11;
};

template <class Element>
struct boost::serialization::version<ChunkedArrayView<Element>> {
    static constexpr int value = 11;
};

// Reads or writes a member of `record` as the element of the member's name.
#define VORSK_STORE_OF(archive, record, member) ::Store(archive, #member, (record).member)

template <class Archive>
void serialize(Archive& archive, DataSourceProgress& source, unsigned /*version*/)
{
    VORSK_STORE_OF(archive, source, mSamplesCollected);
    VORSK_STORE_OF(archive, source, mSamplesProcessed);
    VORSK_STORE_OF(archive, source, mMemoryConsumedBytes);
}

template <class Archive>
void serialize(Archive& archive, ProgressRecord& progress, unsigned version)
{
    VORSK_STORE_OF(archive, progress, mFirstSample);
    VORSK_STORE_OF(archive, progress, mTriggerSample);
    VORSK_STORE_OF(archive, progress, mTargetSample);
    VORSK_STORE_OF(archive, progress, mTriggerPending);
    VORSK_STORE_OF(archive, progress, mTriggered);
    VORSK_STORE_OF(archive, progress, mPostTriggerSamples);
    VORSK_STORE_OF(archive, progress, mPreTriggerBufferSize);
    VORSK_STORE_OF(archive, progress, mError);
    VORSK_STORE_OF(archive, progress, mIsTrigger);
    VORSK_STORE_OF(archive, progress, mInitialProcessedDataAvalible);
    if (version >= 11) {
        VORSK_STORE_OF(archive, progress, mDataSources);
    } else {
        std::map<std::uint64_t, DataSourceProgress> sources;
        Store(archive, "mDataSources", sources);
        for (const auto& [number, source] : sources)
            progress.mDataSources[{number, DeviceType::None}] = source;
    }
}

// In the file each flag of a ConditionsRecord is an object.
struct StoredCondition {
    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mNotifiedAtLeastOnce);
    }

    bool& mNotifiedAtLeastOnce;
};

template <class Archive>
void serialize(Archive& archive, ConditionsRecord& conditions, unsigned /*version*/)
{
    auto notified = conditions.mNotified.begin();
    for (const char* name : {"mMoreProcessedDataReadyCondition", "mMoreUnprocessedDataReadyCondition",
                             "mTriggeredCondition", "mInitialProcessedDataAvalible"}) {
        StoredCondition condition{*notified++};
        Store(archive, name, condition);
    }
}

template <class Archive, class Element>
void serialize(Archive& archive, ChunkedArrayView<Element>& array, unsigned /*version*/)
{
    ChunkedArrayCounters counters = array.GetCounters();
    VORSK_STORE_OF(archive, counters, mEnd);
    VORSK_STORE_OF(archive, counters, mSafeBeginning);
    VORSK_STORE_OF(archive, counters, mSafeEnd);
    VORSK_STORE_OF(archive, counters, mLargestChunkIndex);
    VORSK_STORE_OF(archive, counters, mEntriesInChunk);

    const auto storeChunk = [&archive](auto elements) {
        boost::serialization::binary_object block(elements.data(), elements.size_bytes());
        Store(archive, "data", block);
    };
    if constexpr (Archive::is_loading::value)
        array = ChunkedArrayView<Element>::Load(counters, storeChunk);
    else
        array.Save(storeChunk);
}

template <class Archive>
void serialize(Archive& archive, BitCollectionRecord& bits, unsigned /*version*/)
{
    VORSK_STORE_OF(archive, bits, mBeginningSample);
    VORSK_STORE_OF(archive, bits, mEndingSample);
    VORSK_STORE_OF(archive, bits, mSampleRateMultiplier);
    VORSK_STORE_OF(archive, bits, mAccumulatorSampleNumber);
    VORSK_STORE_OF(archive, bits, mAccumulator);
    VORSK_STORE_OF(archive, bits, mBitState);
    VORSK_STORE_OF(archive, bits, mCurrentType);
    VORSK_STORE_OF(archive, bits, mUncompressedData);
    VORSK_STORE_OF(archive, bits, mRle7Data);
    VORSK_STORE_OF(archive, bits, mRle15Data);
    VORSK_STORE_OF(archive, bits, mRle31Data);
    VORSK_STORE_OF(archive, bits, mRle63Data);
    VORSK_STORE_OF(archive, bits, mSampleNumberIndexMap);
}

template <class Archive>
void serialize(Archive& archive, DeviceRecord& device, unsigned version)
{
    VORSK_STORE_OF(archive, device, mEndingSampleProcessed);
    VORSK_STORE_OF(archive, device, mBitCollections);
    VORSK_STORE_OF(archive, device, mSampleRateMultiplier);
    if (version >= 11)
        VORSK_STORE_OF(archive, device, mAnalogSampleRateMultiplier);
    VORSK_STORE_OF(archive, device, mChannels);
}

template <class Archive>
void serialize(Archive& archive, DeviceCollectionRecord& store, unsigned version)
{
    VORSK_STORE_OF(archive, store, mCollectionSampleRateHz);
    if (version >= 11)
        VORSK_STORE_OF(archive, store, mCollectionAnalogSampleRateHz);
    VORSK_STORE_OF(archive, store, mDeviceIdToIndex);
    VORSK_STORE_OF(archive, store, mDevices);
    if (version >= 7) {
        auto count = static_cast<std::uint32_t>(store.mDeviceIds.size());
        Store(archive, "device_id_count", count);
        // A loaded list grows one id at a time, so a false count runs into the end of the file.
        for (std::uint32_t i = 0; i < count; ++i)
            Store(archive, "device_id",
                  Archive::is_loading::value ? store.mDeviceIds.emplace_back() : store.mDeviceIds[i]);
    } else {
        VORSK_STORE_OF(archive, store, mDeviceIds);
    }
    VORSK_STORE_OF(archive, store, mChannels);
    VORSK_STORE_OF(archive, store, mDeviceSampleRates);
}
