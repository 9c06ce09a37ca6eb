#pragma once

#include "acquisition/storage/ChunkedArrayView.h"
#include "acquisition/storage/RunFormat.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

// What a session file keeps of the sample store, member for member in stored order. A record shares its samples with
// the store that it was taken from or is restored into, so neither saving nor loading copies them. A record may hold
// anything: restoring it checks everything.

struct BitCollectionRecord {
    std::uint64_t mBeginningSample = 0;
    std::uint64_t mEndingSample = 0;
    std::uint32_t mSampleRateMultiplier = 1;
    std::uint64_t mAccumulatorSampleNumber = 0;
    std::uint64_t mAccumulator = 0;
    int mBitState = 0;
    CompressionType mCurrentType = CompressionType::None;
    ChunkedArrayView<std::uint8_t> mUncompressedData; // Always empty.
    ChunkedArrayView<std::uint8_t> mRle7Data;
    ChunkedArrayView<std::uint16_t> mRle15Data;
    ChunkedArrayView<std::uint32_t> mRle31Data;
    ChunkedArrayView<std::uint64_t> mRle63Data;
    ChunkedArrayView<SampleNumberIndexMap> mSampleNumberIndexMap;
};

struct DeviceRecord {
    std::uint64_t mEndingSampleProcessed = 0;
    std::vector<std::shared_ptr<BitCollectionRecord>> mBitCollections;
    std::uint32_t mSampleRateMultiplier = 1;
    std::uint32_t mAnalogSampleRateMultiplier = 0;
    std::vector<Channel> mChannels;
};

struct DeviceCollectionRecord {
    std::uint32_t mCollectionSampleRateHz = 0;
    std::uint32_t mCollectionAnalogSampleRateHz = 0;
    std::map<std::uint64_t, std::uint32_t> mDeviceIdToIndex;
    std::vector<std::shared_ptr<DeviceRecord>> mDevices;
    std::vector<std::uint64_t> mDeviceIds;
    std::vector<Channel> mChannels;
    std::vector<std::uint32_t> mDeviceSampleRates;
};
