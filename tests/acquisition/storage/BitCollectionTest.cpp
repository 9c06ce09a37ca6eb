#include "acquisition/storage/BitCollection.h"

#include "acquisition/storage/StoreRecords.h"
#include "support/storage/StoreFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>
#include <random>

using testing::ElementsAre;
using testing::ExitedWithCode;

namespace {

constexpr std::uint64_t kAllOnes = UINT64_MAX;

template <typename T>
std::vector<T> Elements(const ChunkedArrayView<T>& view)
{
    std::vector<T> elements;
    for (std::uint64_t index = view.GetBeginning(); index < view.GetEnd(); ++index)
        elements.push_back(view[index]);
    return elements;
}

// The index as it lies in a file: sample, run, previous run, and the type together with the padding.
using RawEntry = std::array<std::uint64_t, 4>;
std::vector<RawEntry> RawIndex(const BitCollectionRecord& record)
{
    std::vector<RawEntry> entries;
    for (const SampleNumberIndexMap& entry : Elements(record.mSampleNumberIndexMap))
        std::memcpy(entries.emplace_back().data(), &entry, sizeof entry);
    return entries;
}

Signal SignalOfRuns(int initialLevel, const std::vector<std::uint64_t>& lengths)
{
    Signal signal{initialLevel, {}};
    std::partial_sum(lengths.begin(), lengths.end(), std::back_inserter(signal.mEdges));
    return signal;
}

// Bursts of runs of every width, in an uneven mix.
Signal MixedWidthSignal(std::uint64_t seed)
{
    const std::uint64_t bounds[] = {1, 128, 32'768, 1ull << 31, 1ull << 34};
    std::mt19937_64 random(seed);
    std::vector<std::uint64_t> lengths;
    while (lengths.size() < 3'000) {
        const std::size_t width = random() % 4;
        std::uniform_int_distribution<std::uint64_t> length(bounds[width], bounds[width + 1] - 1);
        std::generate_n(std::back_inserter(lengths), 1 + random() % 25, [&] { return length(random); });
    }
    return SignalOfRuns(seed % 2, lengths);
}

} // namespace

TEST(BitCollection, StoresEachRunInTheNarrowestWordAndKeepsTheLastOneOpen)
{
    const Signal signal = SignalOfRuns(0, {127, 128, 32'768, 32'767, 1, (1ull << 31) - 1, 2, 1ull << 31});
    const std::uint64_t lastEdge = signal.mEdges.back();
    const BitCollectionRecord record = MakeBitCollection(signal, lastEdge + 9)->GetRecord();

    EXPECT_THAT(Elements(record.mRle7Data), ElementsAre(0x7F, 0x01, 0x02));
    EXPECT_THAT(Elements(record.mRle15Data), ElementsAre(0x8080, 0xFFFF));
    EXPECT_THAT(Elements(record.mRle31Data), ElementsAre(0x00008000, 0xFFFFFFFF));
    EXPECT_THAT(Elements(record.mRle63Data), ElementsAre(0x8000000080000000));
    const auto& edges = signal.mEdges;
    EXPECT_THAT(RawIndex(record),
                ElementsAre(RawEntry{0, 0, kAllOnes, 1}, RawEntry{edges[0], 0, 0, 2}, RawEntry{edges[1], 0, 0, 3},
                            RawEntry{edges[2], 1, 0, 2}, RawEntry{edges[3], 1, 1, 1}, RawEntry{edges[4], 1, 1, 3},
                            RawEntry{edges[5], 2, 1, 1}, RawEntry{edges[6], 0, 2, 4}));
    EXPECT_EQ(record.mAccumulatorSampleNumber, lastEdge);
    EXPECT_EQ(record.mAccumulator, 9u);
    EXPECT_EQ(record.mBitState, 0);
    EXPECT_EQ(record.mCurrentType, CompressionType::Rle63);
}

TEST(BitCollection, IndexesEveryTenthRunOfOneWidth)
{
    const auto collection = MakeBitCollection(PeriodicSignal(3, 3, 21), 100);
    EXPECT_THAT(RawIndex(collection->GetRecord()),
                ElementsAre(RawEntry{0, 0, kAllOnes, 1}, RawEntry{30, 10, 9, 1}, RawEntry{60, 20, 19, 1}));
    EXPECT_EQ(collection->GetMemoryUsedBytes(), 21u + 3 * 32);
}

TEST(BitCollection, JoinsRunBytesWithinAndAcrossCalls)
{
    const auto collection = MakeBitCollection({}, 0);
    const auto add = [&](const std::vector<std::uint8_t>& bytes) {
        collection->AddRleData(bytes.data(), static_cast<std::uint32_t>(bytes.size()), CompressionType::Rle7);
    };
    add({});
    EXPECT_EQ(collection->GetEndingSample(), 0u);
    add({0x85, 0x83});
    EXPECT_EQ(collection->GetRecord().mCurrentType, CompressionType::None);
    add({});
    add({0x82, 0x03, 0x82});
    EXPECT_THAT(Elements(collection->GetRecord().mRle7Data), ElementsAre(0x8A, 0x03));
    EXPECT_EQ(collection->GetEndingSample(), 15u);
    EXPECT_EQ(collection->Find(14).mBit, 1);
}

TEST(BitCollection, ReadsBackForwardsBackwardsAndByPosition)
{
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        SCOPED_TRACE(seed);
        const Signal signal = MixedWidthSignal(seed);
        const std::uint64_t ending = signal.mEdges.back() + 1 + seed;
        // Untrimmed, or trimmed to just before an edge, to the edge itself, or to just after it.
        const std::uint64_t beginning = seed % 4 == 0 ? 0 : signal.mEdges[seed * 200] + seed % 4 - 2;
        const std::vector<std::uint64_t> edges(std::ranges::upper_bound(signal.mEdges, beginning), signal.mEdges.end());
        const auto collection = MakeBitCollection(signal, ending, beginning);
        ASSERT_GT(ending, 1ull << 32);
        ASSERT_EQ(collection->GetBeginningSample(), beginning);

        auto it = collection->Find(beginning);
        for (const std::uint64_t edge : edges) {
            ASSERT_EQ(it.GetRunEndSample(), edge);
            ASSERT_FALSE((++it).IsAtEnd());
            ASSERT_EQ(it.GetSampleNumber(), edge);
            ASSERT_EQ(it.mBit, signal.LevelAt(edge));
        }
        EXPECT_TRUE((++it).IsAtEnd());
        EXPECT_EQ(it.GetSampleNumber(), ending);

        it = collection->Find(ending - 1);
        for (auto edge = edges.rbegin(); edge != edges.rend(); ++edge) {
            ASSERT_FALSE((--it).IsAtBeginning());
            ASSERT_EQ(it.GetSampleNumber(), *edge - 1);
            ASSERT_EQ(it.mBit, signal.LevelAt(*edge - 1));
            auto turned = it;
            ASSERT_EQ((++turned).GetSampleNumber(), *edge);
            ASSERT_EQ(turned.GetRunEndSample(), edge == edges.rbegin() ? ending : edge[-1]);
        }
        EXPECT_TRUE((--it).IsAtBeginning());
        EXPECT_EQ(it.GetSampleNumber(), beginning);

        std::mt19937_64 random(seed);
        for (int jump = 0; jump < 2'000; ++jump) {
            const std::size_t edge = random() % edges.size();
            for (const std::uint64_t sample : {edges[edge] - 1, edges[edge]}) {
                it.MoveToSample(sample);
                for (auto found : {it, collection->Find(sample)}) {
                    ASSERT_EQ(found.GetSampleNumber(), sample);
                    ASSERT_EQ(found.mBit, signal.LevelAt(sample));
                    const auto next = std::ranges::upper_bound(edges, sample);
                    ASSERT_EQ((++found).GetSampleNumber(), next == edges.end() ? ending : *next);
                }
            }
        }
    }
}

TEST(BitCollection, AChannelWithoutEdgesHasOnlyItsTwoEnds)
{
    auto it = MakeBitCollection({1, {}}, 50)->Find(20);
    EXPECT_EQ(it.mBit, 1);
    EXPECT_TRUE((--it).IsAtBeginning());
    EXPECT_EQ(it.GetSampleNumber(), 0u);
    EXPECT_TRUE((++it).IsAtEnd());
    EXPECT_FALSE(it.IsAtBeginning());
    EXPECT_EQ(it.GetSampleNumber(), 50u);
}

TEST(BitCollection, ConvertsToReportedUnitsAndRefusesSamplesOutside)
{
    const auto collection = MakeBitCollection({0, {10, 15}}, 18, 4, 2);
    EXPECT_EQ(collection->GetBeginningSample(), 8u);
    EXPECT_EQ(collection->GetEndingSample(), 36u);

    auto it = collection->Find(25);
    EXPECT_EQ(it.GetSampleNumber(), 24u);
    EXPECT_EQ(it.GetRunStartSample(), 20u);
    EXPECT_EQ((++it).GetSampleNumber(), 30u);
    it.MoveToSample(19);
    EXPECT_EQ(it.GetSampleNumber(), 18u);

    EXPECT_EQ(collection->FindNearest(0).GetSampleNumber(), 8u);
    EXPECT_EQ(collection->FindNearest(UINT64_MAX).GetSampleNumber(), 34u);
    EXPECT_EXIT(collection->Find(36), ExitedWithCode(1), "Sample is out of range. sample=18 \\[ 4, 18 \\)");
    EXPECT_EXIT(collection->Find(7), ExitedWithCode(1), "Sample is out of range. sample=3");
}

TEST(BitCollection, TrimsUntilOnePassAfterTheTriggerAndAlwaysKeepsItsNewestSample)
{
    ConditionManagerImplementation conditions;
    ProgressManagerImplementation progress(&conditions);
    progress.RegisterAsAlgorithm(1, true, 1);
    progress.SetCaptureSampleCounts(20, 1'000);
    BitCollection collection(&progress);
    const auto addHundredSamples = [&] {
        const std::uint8_t bytes[] = {50, 0x80 + 50};
        collection.AddRleData(bytes, 2, CompressionType::Rle7);
        return collection.GetBeginningSample();
    };

    EXPECT_EQ(addHundredSamples(), 0u);
    progress.ReportAlgorithmProgress(1, 90);
    EXPECT_EQ(addHundredSamples(), 70u);
    progress.ReportAlgorithmProgress(1, 350);
    EXPECT_EQ(addHundredSamples(), 299u);
    progress.ReportTriggerFound(1, 380);
    EXPECT_EQ(addHundredSamples(), 360u);
    progress.Reset();
    EXPECT_EQ(addHundredSamples(), 360u);
}
