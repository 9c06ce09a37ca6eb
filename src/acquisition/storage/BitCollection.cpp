#include "acquisition/storage/BitCollection.h"

#include "acquisition/storage/BitCollectionRecordConversion.h"
#include "acquisition/storage/ProgressManager.h"
#include "acquisition/storage/RunWriter.h"
#include "acquisition/storage/StoreRecords.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <span>

BitCollection::BitCollection(ProgressManager* progressManager)
    : mWriter(std::make_unique<RunWriter>()), mProgressManager(progressManager)
{
    UpdateSnapshot();
}

BitCollection::BitCollection(const BitCollectionRecord& record)
    : mSnapshot(std::make_shared<BitCollectionSnapshot>(ToCheckedSnapshot(record))),
      mSampleRateMultiplier(record.mSampleRateMultiplier)
{
    VORSK_LOG(" Old Bit Collection Constructor Called. this is only for loading sessions.");
}

BitCollection::~BitCollection() = default;

std::uint64_t BitCollection::GetBeginningSample() const
{
    const std::lock_guard lock(mSnapshotMutex);
    return mSnapshot->mBeginningSample * mSampleRateMultiplier;
}

std::uint64_t BitCollection::GetEndingSample() const
{
    const std::lock_guard lock(mSnapshotMutex);
    return mSnapshot->mEndingSample * mSampleRateMultiplier;
}

BitCollection::transition_iterator BitCollection::Find(std::uint64_t sample) const
{
    return FindIn(ShareSnapshot(), sample / mSampleRateMultiplier);
}

BitCollection::transition_iterator BitCollection::FindNearest(std::uint64_t sample) const
{
    auto snapshot = ShareSnapshot();
    const std::uint64_t nearest =
        std::min(std::max(sample / mSampleRateMultiplier, snapshot->mBeginningSample), snapshot->mEndingSample - 1);
    return FindIn(std::move(snapshot), nearest);
}

BitCollection::transition_iterator BitCollection::FindIn(std::shared_ptr<const BitCollectionSnapshot> snapshot,
                                                         std::uint64_t storedSample) const
{
    const FindResults position = snapshot->GetSample(storedSample, mEntryHint.load(std::memory_order_relaxed));
    mEntryHint.store(position.mIndexMapPosition, std::memory_order_relaxed);
    return {std::move(snapshot), mSampleRateMultiplier, position};
}

BitCollectionSnapshot BitCollection::GetSnapshot() const
{
    return *ShareSnapshot();
}

FindResults BitCollection::GetSample(std::uint64_t sample, const BitCollectionSnapshot& snapshot)
{
    return snapshot.GetSample(sample);
}

bool BitCollection::MoveRightUntilBitChanges(FindResults& position, const BitCollectionSnapshot& snapshot)
{
    VORSK_CHECK(position.mInitialized, "FindResults has not been initialized");
    return snapshot.MoveToNextRun(position);
}

bool BitCollection::WithoutMovingGetNextRightTransitionIfExists(std::uint64_t& transition, const FindResults& position,
                                                                const BitCollectionSnapshot& snapshot)
{
    VORSK_CHECK(position.mInitialized, "FindResults has not been initialized");
    if (position.mRunEndSample >= snapshot.mEndingSample)
        return false;
    transition = position.mRunEndSample;
    return true;
}

BitCollectionRecord BitCollection::GetRecord() const
{
    return ToRecord(*ShareSnapshot(), mSampleRateMultiplier);
}

void BitCollection::SetSampleRateMultiplier(std::uint32_t multiplier)
{
    VORSK_CHECK(multiplier != 0, "Invalid sample_rate_multiplier");
    mSampleRateMultiplier = multiplier;
}

RunWriter& BitCollection::GetWriter()
{
    VORSK_CHECK(mWriter, "A loaded collection cannot be written to");
    return *mWriter;
}

void BitCollection::Commit()
{
    FreeUnusedMemory();
    UpdateSnapshot();
}

void BitCollection::AddRleData(const std::uint8_t* runBytes, std::uint32_t byteCount, CompressionType type)
{
    VORSK_CHECK(type == CompressionType::Rle7, "Unsupported compression type AddUncompressedData");
    RunWriter& writer = GetWriter();
    for (const std::uint8_t word : std::span(runBytes, byteCount)) {
        const Run run = DecodeRunWord(word);
        if (run.mLength != 0 && run.mBit != writer.GetLevel())
            writer.AddEdge(writer.GetEndingSample());
        writer.ExtendTo(writer.GetEndingSample() + run.mLength);
    }
    Commit();
}

std::uint64_t BitCollection::GetMemoryUsedBytes() const
{
    return mWriter->GetMemoryUsedBytes();
}

std::shared_ptr<const BitCollectionSnapshot> BitCollection::ShareSnapshot() const
{
    const std::lock_guard lock(mSnapshotMutex);
    return mSnapshot;
}

void BitCollection::FreeUnusedMemory()
{
    if (mFreeingStopped)
        return;
    // Asked in this order, the last pass is sure to see the final starting sample.
    mFreeingStopped = mProgressManager->IsTriggered();
    GetWriter().DropBefore(mProgressManager->GetStartingSample() / mSampleRateMultiplier);
}

void BitCollection::UpdateSnapshot()
{
    // Swapped, so that the old snapshot gives up its chunks after the lock is released.
    std::shared_ptr<const BitCollectionSnapshot> snapshot =
        std::make_shared<BitCollectionSnapshot>(GetWriter().TakeSnapshot());
    const std::lock_guard lock(mSnapshotMutex);
    mSnapshot.swap(snapshot);
}
