#include "acquisition/storage/StoreRecords.h"

#include "support/storage/StoreFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <span>

namespace {

// Runs of all four widths, with more than one index entry's worth of the narrowest.
const Signal kSignal{1, {5, 6, 8, 11, 12, 13, 20, 22, 23, 25, 30, 31, 400, 900, 50'000, 50'003, 1ull << 32}};
constexpr std::uint64_t kSampleCount = (1ull << 32) + 10;

// Sends a one-chunk array through its stored form, where the function may change it.
template <typename T, typename Edit>
void Reload(ChunkedArrayView<T>& view, Edit edit)
{
    std::span<const T> saved;
    view.Save([&](std::span<const T> block) { saved = block; });
    view = ChunkedArrayView<T>::Load(view.GetCounters(), [&](std::span<T> block) {
        std::ranges::copy(saved, block.begin());
        edit(block);
    });
}

// Whether every way of reading tells the same story.
void ExpectSelfConsistent(const BitCollection& collection)
{
    const Signal signal = ReadSignal(collection);
    auto it = collection.Find(collection.GetEndingSample() - 1);
    for (auto edge = signal.mEdges.rbegin(); edge != signal.mEdges.rend(); ++edge) {
        ASSERT_EQ(collection.Find(*edge).GetRunStartSample(), *edge);
        ASSERT_EQ((--it).GetSampleNumber(), *edge - 1);
        ASSERT_EQ(it.mBit, signal.LevelAt(*edge - 1));
    }
    EXPECT_TRUE((--it).IsAtBeginning());
}

bool IsRefused(const BitCollectionRecord& record)
{
    try {
        ExpectSelfConsistent(BitCollection(record));
        return false;
    } catch (const InvalidStoreError&) {
        return true;
    }
}

// Flips each bit of the array in turn and returns how many of the flips were accepted.
template <typename T>
std::size_t CountAcceptedFlips(const BitCollectionRecord& sound, ChunkedArrayView<T> BitCollectionRecord::*array)
{
    std::size_t accepted = 0;
    for (std::size_t bit = 0; bit < (sound.*array).GetEnd() * sizeof(T) * 8; ++bit) {
        BitCollectionRecord record = sound;
        Reload(record.*array,
               [&](std::span<T> block) { std::as_writable_bytes(block)[bit / 8] ^= std::byte{1} << bit % 8; });
        accepted += IsRefused(record) ? 0 : 1;
    }
    return accepted;
}

} // namespace

TEST(StoreRecords, ACaptureTrimmedBeforeItsTriggerIsRestoredWithoutCopyingItsSamples)
{
    constexpr std::uint64_t kLength = 1'600'000, kFirst = 1'000'000;
    const Signal signal = RandomSignal(3, 1, 16, kLength);
    const TestStore live = MakeLiveStore(1, PackingType::WordPerChannel);
    live.mProgressManager->RegisterAsAlgorithm(1, true, 1);
    live.mProgressManager->SetCaptureSampleCounts(100, 500'000);
    live.mProgressManager->ReportTriggerFound(1, kFirst + 100);
    live.mDeviceCollection->AddData(PackSamples({signal}, kLength, PackingType::WordPerChannel), live.mDeviceId);
    ASSERT_TRUE(WaitUntilProcessed(live, kLength));

    ConditionManagerImplementation conditions;
    ProgressManagerImplementation progress(&conditions);
    DeviceCollection loaded(0, 1, &progress, &conditions);
    progress.Restore(live.mProgressManager->GetRecord());
    conditions.Restore(live.mConditionManager->GetRecord());
    loaded.Restore(live.mDeviceCollection->GetRecord());

    EXPECT_EQ(conditions.GetRecord(), (std::array{true, true, true, true}));
    EXPECT_EQ(loaded.GetSampleRateHz(), 1'000'000u);
    EXPECT_TRUE(loaded.IsFinal());
    const auto collection = loaded.GetBitCollection(live.mChannels[0]);
    EXPECT_EQ(collection->GetBeginningSample(), kFirst);
    EXPECT_TRUE(ReadSignal(*collection).mEdges ==
                std::vector(std::ranges::upper_bound(signal.mEdges, kFirst), signal.mEdges.end()));

    const auto words = collection->GetRecord().mRle7Data;
    EXPECT_GT(words.GetBeginning(), kChunkSize);
    EXPECT_EQ(&words[words.GetEnd() - 1], &live.GetBitCollection(0)->GetRecord().mRle7Data[words.GetEnd() - 1]);
}

TEST(StoreRecords, EveryFlippedBitOfARunOrOfTheIndexIsNoticed)
{
    const BitCollectionRecord sound = MakeBitCollection(kSignal, kSampleCount)->GetRecord();
    ASSERT_FALSE(IsRefused(sound));
    EXPECT_EQ(CountAcceptedFlips(sound, &BitCollectionRecord::mRle7Data), 0u);
    EXPECT_EQ(CountAcceptedFlips(sound, &BitCollectionRecord::mRle15Data), 0u);
    EXPECT_EQ(CountAcceptedFlips(sound, &BitCollectionRecord::mRle31Data), 0u);
    EXPECT_EQ(CountAcceptedFlips(sound, &BitCollectionRecord::mRle63Data), 0u);
    // Nobody reads the padding, or the first entry's link to the run before it.
    EXPECT_EQ(CountAcceptedFlips(sound, &BitCollectionRecord::mSampleNumberIndexMap),
              32 * sound.mSampleNumberIndexMap.GetEnd() + 64);
}

TEST(StoreRecords, AChannelThatContradictsItselfIsRefused)
{
    using Record = BitCollectionRecord;
    const std::function<void(Record&)> damages[] = {
        [](Record& r) { r.mBeginningSample = r.mEndingSample; },
        [](Record& r) { r.mBeginningSample = 3; }, // Freed already.
        [](Record& r) { ++r.mEndingSample; },
        [](Record& r) { r.mSampleRateMultiplier = 0; },
        [](Record& r) { r.mSampleRateMultiplier = UINT32_MAX; },
        [](Record& r) { ++r.mAccumulatorSampleNumber, --r.mAccumulator; },
        [](Record& r) { r.mEndingSample -= std::exchange(r.mAccumulator, 0); },
        [](Record& r) { r.mBitState ^= 1; },
        [](Record& r) { r.mBitState = 2; },
        [](Record& r) { r.mCurrentType = CompressionType::Rle7; },
        [](Record& r) { r.mCurrentType = CompressionType::None; },
        [](Record& r) { r.mUncompressedData = r.mRle7Data; },
        [](Record& r) { r.mRle15Data = {}; },
        [](Record& r) { r.mSampleNumberIndexMap = {}; },
        [](Record& r) { r.mSampleNumberIndexMap = {}, r.mCurrentType = CompressionType::None; },
        [](Record& r) { r.mRle7Data = MakeBitCollection(kSignal, kSampleCount, 1ull << 32)->GetRecord().mRle7Data; },
    };
    const Record sound = MakeBitCollection(kSignal, kSampleCount, 27)->GetRecord();
    ASSERT_FALSE(IsRefused(sound));
    for (const auto& damage : damages) {
        Record record = sound;
        damage(record);
        EXPECT_TRUE(IsRefused(record)) << "case " << &damage - damages;
    }
}

TEST(StoreRecords, AStoreThatContradictsItselfOrItsProgressIsRefused)
{
    using Store = DeviceCollectionRecord;
    using Progress = ProgressRecord;
    const std::function<void(Store&, Progress&)> damages[] = {
        [](Store& s, Progress&) { s = {}, s.mCollectionSampleRateHz = 1; },
        [](Store& s, Progress&) { s.mCollectionSampleRateHz = 0; },
        [](Store& s, Progress&) { s.mDeviceSampleRates = {0}; },
        [](Store& s, Progress&) { s.mDeviceIds.clear(); },
        [](Store& s, Progress&) { s.mDeviceIds = {77}; },
        [](Store& s, Progress&) { s.mDeviceIdToIndex.begin()->second = 1; },
        [](Store& s, Progress&) { s.mChannels.pop_back(); },
        [](Store& s, Progress&) { s.mChannels[1] = s.mDevices[0]->mChannels[1] = s.mChannels[0]; },
        [](Store& s, Progress&) { s.mChannels[1] = s.mDevices[0]->mChannels[1] = Channel(77, 1); },
        [](Store& s, Progress&) { s.mDevices[0] = nullptr; },
        [](Store& s, Progress&) { s.mDevices[0]->mBitCollections[1] = nullptr; },
        [](Store& s, Progress&) { s.mDevices[0]->mBitCollections.pop_back(); },
        [](Store& s, Progress&) { s.mDevices[0]->mSampleRateMultiplier = 2; },
        [](Store& s, Progress&) { ++s.mDevices[0]->mEndingSampleProcessed; },
        [](Store&, Progress& p) { ++p.mDataSources.begin()->second.mSamplesProcessed; },
        [](Store&, Progress& p) { p.mDataSources.clear(); },
        [](Store&, Progress& p) { --p.mFirstSample; },
        [](Store&, Progress& p) { p.mFirstSample = p.mTriggerSample = p.mTargetSample = 2'000; },
        [](Store&, Progress& p) { p.mTargetSample = p.mTriggerSample - 1; },
        [](Store&, Progress& p) { p.mTriggered = false; },
    };
    const TestStore sound = MakeFinishedStore({kSignal, {}}, 1'000, {.mFirstSample = 100, .mTriggerSample = 200});
    for (const auto& damage : damages) {
        SCOPED_TRACE(&damage - damages);
        Store storeRecord = sound.mDeviceCollection->GetRecord();
        Progress progressRecord = sound.mProgressManager->GetRecord();
        damage(storeRecord, progressRecord);

        ConditionManagerImplementation conditions;
        ProgressManagerImplementation progress(&conditions);
        DeviceCollection store(0, 1, &progress, &conditions);
        EXPECT_THROW((progress.Restore(progressRecord), store.Restore(storeRecord)), InvalidStoreError);
        EXPECT_TRUE(store.GetChannels().empty());
    }
}
