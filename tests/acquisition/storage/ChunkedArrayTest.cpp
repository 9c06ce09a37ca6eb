#include "acquisition/storage/ChunkedArray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

using testing::ElementsAre;
using testing::ExitedWithCode;

namespace {

using Array = ChunkedArray<std::uint32_t>;

void FillTo(Array& array, std::uint32_t end)
{
    while (array.GetEnd() < end)
        array.PushBack(static_cast<std::uint32_t>(array.GetEnd()));
}

bool HoldsItsIndexes(const Array::View& view)
{
    for (std::uint64_t index = view.GetBeginning(); index < view.GetEnd(); ++index) {
        if (view[index] != index)
            return false;
    }
    return true;
}

// Knows how many of its kind exist, and so how many chunks do.
struct Counted {
    Counted() { ++sAlive; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --sAlive; }
    static inline std::uint64_t sAlive = 0;
};

} // namespace

TEST(ChunkedArray, ReadersSeeOnlyWhatWasPublishedAndKeepItThroughGrowthAndFreeing)
{
    Array array;
    FillTo(array, 70'000);
    EXPECT_EQ(array.GetSafeEnd(), 0u);
    array.UpdateSafeEnd();
    const Array::View early = array.GetSafeView();

    FillTo(array, 1'000'000);
    EXPECT_EQ(array.GetSafeEnd(), 70'000u);
    array.UpdateSafeEnd();
    array.InvalidateDataBeforeIndex(900'000);

    EXPECT_EQ(array.GetSafeBeginning(), 900'000u);
    EXPECT_EQ(array.GetSafeEnd(), 1'000'000u);
    EXPECT_TRUE(HoldsItsIndexes(array.GetSafeView()));
    EXPECT_EQ(early.GetEnd(), 70'000u);
    EXPECT_TRUE(HoldsItsIndexes(early));
}

TEST(ChunkedArray, AForgottenViewDoesNotHoldBackLaterChunks)
{
    ChunkedArray<Counted> array;
    array.PushBack({});
    auto forgotten = array.GetView();
    for (int chunk = 0; chunk < 40; ++chunk) {
        for (std::uint64_t i = 0; i < kChunkSize; ++i)
            array.PushBack({});
        array.InvalidateDataBeforeIndex(array.GetEnd() - 1);
    }
    EXPECT_LE(Counted::sAlive, 3 * kChunkSize);
    forgotten = {};
    EXPECT_EQ(Counted::sAlive, kChunkSize);
}

TEST(ChunkedArray, NeverGivesUpItsLastElementOrGoesBack)
{
    Array array;
    FillTo(array, 10);
    array.InvalidateDataBeforeIndex(5);
    EXPECT_EXIT(array.InvalidateDataBeforeIndex(10), ExitedWithCode(1), "invalid index 10 \\[ 5, 10 \\)");
    EXPECT_EXIT(array.InvalidateDataBeforeIndex(4), ExitedWithCode(1), "invalid index 4");
}

TEST(ChunkedArray, SavesWholeChunksInPlaceAndLoadsThemBack)
{
    const struct {
        std::uint32_t mBeginning, mEnd, mLargestChunkIndex, mEntriesInChunk;
        std::vector<std::size_t> mBlockLengths;
    } cases[] = {{0, 0, 0, 0, {0}},
                 {0, 40'000, 1, 7'232, {32'768, 7'232}},
                 {0, 32'768, 1, 0, {32'768, 0}},
                 {70'000, 100'000, 3, 1'696, {32'768, 1'696}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.mEnd);
        Array array;
        FillTo(array, test.mEnd);
        if (test.mBeginning != 0)
            array.InvalidateDataBeforeIndex(test.mBeginning);

        const ChunkedArrayCounters counters = array.GetView().GetCounters();
        EXPECT_EQ(counters.mLargestChunkIndex, test.mLargestChunkIndex);
        EXPECT_EQ(counters.mEntriesInChunk, test.mEntriesInChunk);
        std::vector<std::span<const std::uint32_t>> blocks;
        std::vector<std::size_t> lengths;
        array.GetView().Save([&](std::span<const std::uint32_t> block) {
            blocks.push_back(block);
            lengths.push_back(block.size());
        });
        ASSERT_EQ(lengths, test.mBlockLengths);

        std::size_t next = 0;
        const auto loaded = Array::View::Load(counters, [&](std::span<std::uint32_t> block) {
            ASSERT_EQ(block.size(), blocks.at(next).size());
            std::ranges::copy(blocks[next++], block.begin());
        });
        EXPECT_EQ(next, blocks.size());
        EXPECT_THAT((std::vector{loaded.GetBeginning(), loaded.GetEnd()}), ElementsAre(test.mBeginning, test.mEnd));
        EXPECT_TRUE(HoldsItsIndexes(loaded));
    }
}

TEST(ChunkedArray, LoadRefusesContradictoryCountersAndTrustsNoLength)
{
    const auto ignore = [](std::span<std::uint32_t>) {};
    for (const ChunkedArrayCounters& counters : std::initializer_list<ChunkedArrayCounters>{
             {10, 11, 10, 0, 10}, {10, 0, 11, 0, 10}, {10, 0, 10, 1, 10}, {10, 0, 10, 0, 9}, {1ull << 47, 0, 0, 0, 0}})
        EXPECT_THROW(Array::View::Load(counters, ignore), InvalidStoreError);

    const std::uint64_t huge = 1ull << 46;
    const auto endOfFile = [](std::span<std::uint32_t>) { throw std::out_of_range("end of file"); };
    EXPECT_THROW(Array::View::Load({huge, 0, huge, 1u << 31, 0}, endOfFile), std::out_of_range);

    const auto far = Array::View::Load({huge + 1, huge, huge + 1, 1u << 31, 1}, [](auto block) { block[0] = 7; });
    EXPECT_EQ(far[huge], 7u);
}
