#include "acquisition/storage/RunWriter.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

template <typename T>
std::uint64_t BytesHeld(const ChunkedArray<T>& array)
{
    return (array.GetEnd() - array.GetView().GetBeginning()) * sizeof(T);
}

template <typename T>
void DropElementsBefore(ChunkedArray<T>& array, std::uint64_t index)
{
    if (index > array.GetView().GetBeginning())
        array.InvalidateDataBeforeIndex(index);
}

} // namespace

template <typename Word>
inline void RunWriter::StoreAccumulatedRun(ChunkedArray<Word>& words, CompressionType type, std::uint64_t length)
{
    if (type != mCurrentType || mRunsInLastEntry == kRunsPerIndexEntry)
        UpdateSampleNumberIndexMap(type);
    const Word word = EncodeRunWord<Word>({length, mBitState});
    ++mRunsInLastEntry;
    mAccumulatorSampleNumber += length;
    mBitState ^= 1;
    words.PushBack(word);
}

void RunWriter::AddEdge(std::uint64_t sample)
{
    const std::uint64_t length = sample - mAccumulatorSampleNumber;
    if (length == 0)
        mBitState ^= 1;
    else if (length <= kLongestRun<std::uint8_t>)
        StoreAccumulatedRun(mRle7Data, CompressionType::Rle7, length);
    else if (length <= kLongestRun<std::uint16_t>)
        StoreAccumulatedRun(mRle15Data, CompressionType::Rle15, length);
    else if (length <= kLongestRun<std::uint32_t>)
        StoreAccumulatedRun(mRle31Data, CompressionType::Rle31, length);
    else
        StoreAccumulatedRun(mRle63Data, CompressionType::Rle63, length);
}

void RunWriter::AddEdges(std::uint64_t firstSample, std::uint64_t edges)
{
    int previous = std::countr_zero(edges);
    AddEdge(firstSample + previous);
    // The other runs lie within the 64 samples, so they all take the narrowest word.
    while ((edges &= edges - 1) != 0) {
        const int edge = std::countr_zero(edges);
        StoreAccumulatedRun(mRle7Data, CompressionType::Rle7, edge - previous);
        previous = edge;
    }
}

// For the run that is about to be stored.
void RunWriter::UpdateSampleNumberIndexMap(CompressionType type)
{
    mSampleNumberIndexMap.PushBack({.mSampleNumber = mAccumulatorSampleNumber,
                                    .mRunIndex = GetVectorSizeUnsafe(type),
                                    .mPreviousRunIndex = GetVectorSizeUnsafe(mCurrentType) - 1,
                                    .mCompressionType = type,
                                    .mPadding = 0});
    mCurrentType = type;
    mRunsInLastEntry = 0;
}

std::uint64_t RunWriter::GetVectorSizeUnsafe(CompressionType type) const
{
    switch (type) {
    case CompressionType::Rle7:
        return mRle7Data.GetEnd();
    case CompressionType::Rle15:
        return mRle15Data.GetEnd();
    case CompressionType::Rle31:
        return mRle31Data.GetEnd();
    case CompressionType::Rle63:
        return mRle63Data.GetEnd();
    default:
        return 0;
    }
}

void RunWriter::DropBefore(std::uint64_t sample)
{
    // The trigger follows one channel, and may have got further than this one has.
    if (mEndingSample == 0)
        return;
    mBeginningSample = std::clamp(sample, mBeginningSample, mEndingSample - 1);

    // The last entry at or before the beginning stays, and with it the run that holds the beginning.
    std::array<std::uint64_t, static_cast<std::size_t>(CompressionType::None)> firstKeptRuns{};
    const auto firstKeptRun = [&](CompressionType type) -> auto&
    {
        return firstKeptRuns[static_cast<int>(type)];
    };
    const auto& index = mSampleNumberIndexMap;
    std::uint64_t entry = index.GetView().GetBeginning();
    for (; entry + 1 < index.GetEnd() && index[entry + 1].mSampleNumber <= mBeginningSample; ++entry)
        firstKeptRun(index[entry].mCompressionType) = index[entry].mRunIndex;

    DropElementsBefore(mRle7Data, firstKeptRun(CompressionType::Rle7));
    DropElementsBefore(mRle15Data, firstKeptRun(CompressionType::Rle15));
    DropElementsBefore(mRle31Data, firstKeptRun(CompressionType::Rle31));
    DropElementsBefore(mRle63Data, firstKeptRun(CompressionType::Rle63));
    DropElementsBefore(mSampleNumberIndexMap, entry);
}

BitCollectionSnapshot RunWriter::TakeSnapshot() const
{
    return {.mBeginningSample = mBeginningSample,
            .mEndingSample = mEndingSample,
            .mAccumulatorSampleNumber = mAccumulatorSampleNumber,
            .mBitState = mBitState,
            .mCurrentType = mCurrentType,
            .mRle7Data = mRle7Data.GetView(),
            .mRle15Data = mRle15Data.GetView(),
            .mRle31Data = mRle31Data.GetView(),
            .mRle63Data = mRle63Data.GetView(),
            .mSampleNumberIndexMap = mSampleNumberIndexMap.GetView()};
}

std::uint64_t RunWriter::GetMemoryUsedBytes() const
{
    return BytesHeld(mRle7Data) + BytesHeld(mRle15Data) + BytesHeld(mRle31Data) + BytesHeld(mRle63Data) +
           BytesHeld(mSampleNumberIndexMap);
}
