#include "acquisition/storage/DeviceCollection.h"

#include "acquisition/storage/StoreRecords.h"
#include "support/storage/StoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <random>
#include <thread>

using testing::ElementsAre;
using testing::ExitedWithCode;

namespace {

TestStore StartUntriggeredCapture(std::size_t channelCount, PackingType packingType, const StoreOptions& options = {})
{
    TestStore store = MakeLiveStore(channelCount, packingType, options);
    store.mProgressManager->SetCaptureSampleCounts(0, UINT32_MAX);
    return store;
}

void Feed(const TestStore& store, std::vector<std::uint8_t> bytes)
{
    store.mDeviceCollection->AddData(std::move(bytes), store.mDeviceId);
}

} // namespace

TEST(DeviceCollection, EncodesRandomSignalsWhereverTheBuffersAreCut)
{
    constexpr std::uint64_t kSampleCount = 200'000;
    const std::pair<std::uint64_t, std::uint64_t> runLengths[] = {
        {1, 1}, {1, 16}, {60, 70}, {1, 300}, {1, 3}, {30'000, 40'000}, {kSampleCount, kSampleCount}, {1, 5'000}};
    const std::pair<PackingType, std::size_t> layouts[] = {{PackingType::BytePerSample, 8},
                                                           {PackingType::WordPerChannel, 1},
                                                           {PackingType::WordPerChannel, 3},
                                                           {PackingType::WordPerChannel, 16}};
    std::mt19937_64 random(1);
    for (const auto& [packingType, channelCount] : layouts) {
        SCOPED_TRACE(channelCount);
        std::vector<Signal> expected;
        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            const auto [shortest, longest] = runLengths[(channel + 1) % std::size(runLengths)];
            expected.push_back(RandomSignal(random(), shortest, longest, kSampleCount));
        }

        const TestStore store = StartUntriggeredCapture(channelCount, packingType);
        const std::vector<std::uint8_t> bytes = PackSamples(expected, kSampleCount, packingType);
        for (auto from = bytes.begin(); from != bytes.end();) {
            // Mostly short, down to empty and to less than one group.
            const auto to = from + std::min<std::ptrdiff_t>(random() % (2u << random() % 15), bytes.end() - from);
            Feed(store, {from, to});
            from = to;
        }
        ASSERT_TRUE(WaitUntilProcessed(store, kSampleCount));

        for (std::size_t channel = 0; channel < channelCount; ++channel) {
            SCOPED_TRACE(channel);
            const auto collection = store.GetBitCollection(channel);
            const Signal actual = ReadSignal(*collection);
            EXPECT_EQ(collection->GetEndingSample(), kSampleCount);
            EXPECT_EQ(actual.mInitialLevel, expected[channel].mInitialLevel);
            EXPECT_TRUE(actual.mEdges == expected[channel].mEdges);

            // The words and the index do not depend on the way that the samples came in.
            const BitCollectionRecord record = collection->GetRecord();
            const BitCollectionRecord plain = MakeBitCollection(expected[channel], kSampleCount)->GetRecord();
            EXPECT_EQ(record.mRle7Data.GetEnd(), plain.mRle7Data.GetEnd());
            EXPECT_EQ(record.mSampleNumberIndexMap.GetEnd(), plain.mSampleNumberIndexMap.GetEnd());
            EXPECT_NO_THROW(BitCollection{record});
        }
    }
}

TEST(DeviceCollection, ReadsBothLayoutsAsTheDevicesSendThem)
{
    const TestStore bytes = StartUntriggeredCapture(8, PackingType::BytePerSample);
    Feed(bytes, {0x01, 0x01, 0x80, 0x00});
    ASSERT_TRUE(WaitUntilProcessed(bytes, 4));
    EXPECT_EQ(ReadSignal(*bytes.GetBitCollection(0)).mInitialLevel, 1);
    EXPECT_THAT(ReadSignal(*bytes.GetBitCollection(0)).mEdges, ElementsAre(2));
    EXPECT_THAT(ReadSignal(*bytes.GetBitCollection(7)).mEdges, ElementsAre(2, 3));

    const TestStore words = StartUntriggeredCapture(3, PackingType::WordPerChannel, {.mChannelIndexes = {9, 2, 15}});
    const auto progress = [&] { return words.mProgressManager->GetDataSourceProgress(words.mDeviceId); };
    Feed(words, {0x00, 0xFF, 0x01});
    EXPECT_EQ(progress().mSamplesCollected, 8u);
    Feed(words, {0x40});
    EXPECT_EQ(progress().mSamplesCollected, 10u);
    Feed(words, {0x00, 0x00, 0xFF});
    ASSERT_TRUE(WaitUntilProcessed(words, 16));
    EXPECT_EQ(progress().mSamplesProcessed, 16u);
    EXPECT_EQ(ReadSignal(*words.GetBitCollection(0)).mInitialLevel, 1);
    EXPECT_THAT(ReadSignal(*words.GetBitCollection(0)).mEdges, ElementsAre(8));
    EXPECT_THAT(ReadSignal(*words.GetBitCollection(1)).mEdges, ElementsAre(1, 2, 15));
}

TEST(DeviceCollection, ReportsInTheCommonTimeBaseAndKnowsItsChannels)
{
    ConditionManagerImplementation conditions;
    ProgressManagerImplementation progress(&conditions);
    DeviceCollection store(300, 200, &progress, &conditions);
    const Channel digital(5, 0), analog(5, 1, ChannelDataType::Analog);
    store.AddDevice({5, DeviceType::Vorsk16}, {analog, digital}, 200, 300, PackingType::WordPerChannel);

    EXPECT_EQ(store.GetBitCollection(digital)->GetSampleRateMultiplier(), 3u);
    EXPECT_EQ(store.GetRecord().mDevices[0]->mAnalogSampleRateMultiplier, 2u);
    EXPECT_TRUE(store.HasBitCollection(digital));
    for (const Channel& absent : {analog, Channel(5, 1), Channel(6, 0), Channel()})
        EXPECT_FALSE(store.HasBitCollection(absent));

    store.StopWorkerThreads();
    EXPECT_EXIT(store.GetBitCollection({5, 1}), ExitedWithCode(1), "channel doesn't exist");
    EXPECT_EXIT(store.AddDevice({5, DeviceType::Vorsk}, {}, 1, 0, PackingType::BytePerSample), ExitedWithCode(1),
                "already been added, 5");
}

TEST(DeviceCollection, IsFinalOnceStoppedAndTakesNoMoreData)
{
    const TestStore store = StartUntriggeredCapture(8, PackingType::BytePerSample);
    Feed(store, {1, 2, 3});
    ASSERT_TRUE(WaitUntilProcessed(store, 3));
    EXPECT_TRUE(store.mDeviceCollection->IsIdle());
    EXPECT_FALSE(store.mDeviceCollection->IsFinal());

    store.mDeviceCollection->StopWorkerThreads();
    store.mDeviceCollection->StopWorkerThreads();
    Feed(store, {4});
    EXPECT_TRUE(store.mDeviceCollection->IsIdle());
    EXPECT_TRUE(store.mDeviceCollection->IsFinal());
    EXPECT_EQ(store.mProgressManager->GetOverallProgress().mSamplesCollected, 3u);
}

TEST(DeviceCollection, RunningOutOfMemoryFailsTheCaptureAndKeepsWhatWasPublished)
{
    // The worker asks this while it commits a buffer, which is one of the places where it allocates.
    struct FailingProgress : ProgressManagerImplementation {
        using ProgressManagerImplementation::ProgressManagerImplementation;
        std::uint64_t GetStartingSample() const override { return mFail ? throw std::bad_alloc() : 0; }
        std::atomic<bool> mFail = false;
    };
    TestStore store;
    store.mConditionManager = std::make_unique<ConditionManagerImplementation>();
    store.mProgressManager = std::make_unique<FailingProgress>(store.mConditionManager.get());
    store.mDeviceCollection =
        std::make_shared<DeviceCollection>(0, 1, store.mProgressManager.get(), store.mConditionManager.get());
    store.mChannels = {Channel(0, 0)};
    store.mDeviceCollection->AddDevice(store.mDeviceId, store.mChannels, 1, 0, PackingType::BytePerSample);

    Feed(store, {0, 1, 1});
    ASSERT_TRUE(WaitUntilProcessed(store, 3));
    EXPECT_FALSE(store.mDeviceCollection->RanOutOfMemory());
    static_cast<FailingProgress&>(*store.mProgressManager).mFail = true;
    Feed(store, {0, 1, 0});
    EXPECT_FALSE(WaitUntilProcessed(store, 6));

    EXPECT_TRUE(store.mProgressManager->HasError());
    EXPECT_TRUE(store.mDeviceCollection->RanOutOfMemory());
    EXPECT_EQ(store.GetBitCollection(0)->GetEndingSample(), 3u);
    EXPECT_THAT(ReadSignal(*store.GetBitCollection(0)).mEdges, ElementsAre(1));
}

TEST(DeviceCollection, ReadersWalkSafelyWhileTheFrontIsFreedAndMemoryStaysFlat)
{
    // The level changes at every second sample, so each buffer fills a whole chunk of run words.
    constexpr std::uint64_t kBufferSamples = 2 * kChunkSize;
    constexpr std::uint64_t kBuffers = 60;
    const auto buffer =
        PackSamples({PeriodicSignal(2, 2, kBufferSamples / 2)}, kBufferSamples, PackingType::WordPerChannel);
    const TestStore store = MakeLiveStore(1, PackingType::WordPerChannel);
    ProgressManager& progress = *store.mProgressManager;
    progress.RegisterAsAlgorithm(1, true, 1);
    progress.SetCaptureSampleCounts(kBufferSamples / 2, 1);
    Feed(store, buffer);
    ASSERT_TRUE(WaitUntilProcessed(store, kBufferSamples));

    const auto collection = store.GetBitCollection(0);
    const auto walk = [](BitCollection::transition_iterator it, bool forwards) {
        while (forwards ? !(++it).IsAtEnd() : !(--it).IsAtBeginning()) {
            if (it.mBit != static_cast<int>(it.GetSampleNumber() / 2 % 2))
                return false;
        }
        return true;
    };
    const auto oldest = collection->Find(0);
    std::vector<std::jthread> readers;
    for (const bool forwards : {true, false, true}) {
        readers.emplace_back([&, forwards](std::stop_token stop) {
            while (!stop.stop_requested())
                ASSERT_TRUE(walk(collection->FindNearest(forwards ? 0 : UINT64_MAX), forwards));
        });
    }

    std::uint64_t mostBytes = 0;
    for (std::uint64_t fed = 1; fed < kBuffers; ++fed) {
        progress.ReportAlgorithmProgress(1, fed * kBufferSamples);
        Feed(store, buffer);
        ASSERT_TRUE(WaitUntilProcessed(store, (fed + 1) * kBufferSamples));
        mostBytes = std::max(mostBytes, progress.GetOverallProgress().mMemoryConsumedBytes);
    }
    readers.clear();

    EXPECT_EQ(collection->GetBeginningSample(), (kBuffers - 1) * kBufferSamples - kBufferSamples / 2);
    const std::uint64_t bytesPerBuffer = kChunkSize + kChunkSize / kRunsPerIndexEntry * sizeof(SampleNumberIndexMap);
    EXPECT_GT(mostBytes, bytesPerBuffer);
    EXPECT_LT(mostBytes, 2 * bytesPerBuffer);
    EXPECT_TRUE(walk(oldest, true));
}
