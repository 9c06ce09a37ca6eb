#pragma once

#include "acquisition/storage/BitCollectionSnapshot.h"
#include "acquisition/storage/ChunkedArray.h"
#include "acquisition/storage/RunFormat.h"

#include <cstdint>

// The writer's side of a BitCollection: turns a channel's edges into run words and index entries, in stored units.
// A channel starts low; an edge at sample 0 makes it start high.
class RunWriter {
public:
    // The level of the newest sample.
    int GetLevel() const { return mBitState; }
    std::uint64_t GetEndingSample() const { return mEndingSample; }

    // The level changes at this sample, which lies after the previous edge and not before the ending sample.
    void AddEdge(std::uint64_t sample);
    // An edge at firstSample + k for every set bit k. At least one bit is set.
    void AddEdges(std::uint64_t firstSample, std::uint64_t edges);
    // Ends a batch of edges: the samples below this one, which lies after the last edge, are all known.
    void ExtendTo(std::uint64_t endingSample) { mEndingSample = endingSample; }

    // Frees what lies before the sample. The newest sample always stays.
    void DropBefore(std::uint64_t sample);

    BitCollectionSnapshot TakeSnapshot() const;
    std::uint64_t GetMemoryUsedBytes() const;

private:
    template <typename Word>
    void StoreAccumulatedRun(ChunkedArray<Word>& words, CompressionType type, std::uint64_t length);
    void UpdateSampleNumberIndexMap(CompressionType type);
    std::uint64_t GetVectorSizeUnsafe(CompressionType type) const;

    ChunkedArray<std::uint8_t> mRle7Data;
    ChunkedArray<std::uint16_t> mRle15Data;
    ChunkedArray<std::uint32_t> mRle31Data;
    ChunkedArray<std::uint64_t> mRle63Data;
    ChunkedArray<SampleNumberIndexMap> mSampleNumberIndexMap;

    std::uint64_t mBeginningSample = 0;
    std::uint64_t mEndingSample = 0;
    // The open run: it is stored only when the next edge closes it.
    std::uint64_t mAccumulatorSampleNumber = 0;
    int mBitState = 0;
    CompressionType mCurrentType = CompressionType::None;
    std::uint32_t mRunsInLastEntry = 0;
};
