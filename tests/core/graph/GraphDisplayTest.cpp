#include "core/graph/GraphColumns.h"
#include "support/core/CoreFixture.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using Brelix::FixedPoint;
using testing::ElementsAre;
using testing::IsEmpty;

struct Graph {
    std::vector<GraphRun> mLow;
    std::vector<GraphRun> mHigh;
    std::vector<std::int32_t> mTransitions;

    // One character per column: '|' for a transition, '0' or '1' for a level, ' ' for nothing and '!' for a clash.
    std::string Draw(std::int32_t width) const
    {
        std::string row(static_cast<std::size_t>(width), ' ');
        for (const auto& [runs, level] : {std::pair(&mLow, '0'), std::pair(&mHigh, '1')}) {
            for (const auto& [first, last] : *runs) {
                for (std::int32_t column = first; column <= std::min(last, width - 1); ++column)
                    row.at(column) = row.at(column) == ' ' ? level : '!';
            }
        }
        for (const std::int32_t column : mTransitions) {
            if (column < width)
                row.at(column) = row.at(column) == '|' ? '!' : '|';
        }
        return row;
    }
};

class GraphDisplayTest : public testing::Test, protected CoreFixture {
protected:
    Graph Query(std::uint32_t width, std::int64_t rawPan, std::int64_t rawZoom, std::uint32_t channel = 0)
    {
        Graph graph;
        std::uint32_t low = 99, high = 99, transitions = 99;
        mApi.GetGraphDisplay(width, FixedPoint::FromRaw(rawPan), FixedPoint::FromRaw(rawZoom), Ch(channel), graph.mLow,
                             graph.mHigh, graph.mTransitions, low, high, transitions);
        EXPECT_LE(std::max({low, high, transitions}), width);
        graph.mLow.resize(low);
        graph.mHigh.resize(high);
        graph.mTransitions.resize(transitions);
        return graph;
    }
};

// The same row, from a look at every single sample.
std::string DrawPlainly(const HandMadeCapture& capture, std::int64_t width, std::int64_t pan, std::int64_t zoom)
{
    const Signal& signal = capture.mSignals[0];
    const auto first = static_cast<std::int64_t>(capture.mFirstSample);
    const auto end = static_cast<std::int64_t>(capture.mSampleCount);
    const auto columnOf = [&](std::int64_t sample) { return (sample * 256 - pan) / zoom; };
    const auto leftOf = [&](std::int64_t column) { return (pan + column * zoom) / 256; };

    std::string row(static_cast<std::size_t>(width), ' ');
    for (std::int64_t column = 0; column < std::min(width, columnOf(end)); ++column) {
        if (leftOf(column) >= first)
            row[column] = signal.LevelAt(leftOf(column)) ? '1' : '0';
    }
    for (std::int64_t sample = std::max(first + 1, leftOf(0)); sample < end; ++sample) {
        const std::int64_t column = columnOf(sample);
        if (column >= 0 && column < width && leftOf(column) >= first &&
            signal.LevelAt(sample) != signal.LevelAt(sample - 1))
            row[column] = '|';
    }
    return row;
}

TEST_F(GraphDisplayTest, AgreesWithALookAtEverySample)
{
    std::mt19937_64 random(5);
    const auto between = [&](std::int64_t low, std::int64_t high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    for (const std::uint64_t longestRun : {1, 4, 40, 700}) {
        const std::uint64_t first = longestRun == 4 ? 0 : 333;
        const HandMadeCapture capture{.mSampleCount = 2000,
                                      .mSignals = {RandomSignal(longestRun, 1, longestRun, 2000)},
                                      .mFirstSample = first,
                                      .mTriggerSample = first};
        AddCapture(capture);
        for (int view = 0; view < 300; ++view) {
            const std::int64_t zoom = between(1, std::int64_t{1} << between(4, 14));
            // Every other view lies around one of the two ends of the data.
            const std::int64_t centre = view % 2   ? between(0, 2000)
                                        : view % 4 ? static_cast<std::int64_t>(first)
                                                   : 2000;
            const std::int64_t pan = centre * 256 - between(-10 * zoom, 110 * zoom);
            ASSERT_EQ(Query(100, pan, zoom).Draw(100), DrawPlainly(capture, 100, pan, zoom))
                << "runs up to " << longestRun << ", pan " << pan << ", zoom " << zoom;
        }
    }
}

TEST_F(GraphDisplayTest, RunsShareTheirFirstColumnWithTheTransitionAndMayEndBeyondTheView)
{
    AddCapture({.mSampleCount = 100, .mSignals = {{0, {10, 30}}, {1, {}}, PeriodicSignal(1, 2, 50)}});

    const Graph zoomedIn = Query(50, 0, 64);
    EXPECT_THAT(zoomedIn.mLow, ElementsAre(GraphRun(0, 39)));
    EXPECT_THAT(zoomedIn.mHigh, ElementsAre(GraphRun(40, 119)));
    EXPECT_THAT(zoomedIn.mTransitions, ElementsAre(40, 120));

    const Graph steady = Query(50, 0, 256, 1);
    EXPECT_THAT(steady.mHigh, ElementsAre(GraphRun(0, 99)));
    EXPECT_THAT(steady.mTransitions, IsEmpty());

    const Graph busy = Query(4, 0, 512, 2);
    EXPECT_THAT(busy.mTransitions, ElementsAre(0, 1, 2, 3));
    EXPECT_EQ(busy.mLow.size() + busy.mHigh.size(), 0u);
}

TEST_F(GraphDisplayTest, SurvivesFarEdgesAndAbsurdViews)
{
    constexpr std::int64_t kNear = 5'000'000'000;
    AddCapture({.mSampleCount = 20'000'000'000, .mSignals = {{1, {kNear, kNear + (1ll << 32) + 1}}}});

    const Graph deep = Query(1000, (kNear - 1) * 256, 1);
    EXPECT_THAT(deep.mTransitions, ElementsAre(256, 1000 + kMaxColumnsBeyondView));
    EXPECT_THAT(deep.mLow, ElementsAre(GraphRun(256, 999 + kMaxColumnsBeyondView)));

    EXPECT_EQ(Query(3, 0, INT64_MAX).Draw(3), "|  ");
    for (const auto& [pan, zoom] : {GraphRun(0, 0), GraphRun(0, -256)})
        EXPECT_EQ(Query(3, pan, zoom).Draw(3), "   ");
    EXPECT_EQ(Query(3, INT64_MIN, 1).Draw(3), "   ");
    EXPECT_EQ(Query(3, INT64_MAX, INT64_MAX).Draw(3), "   ");
    EXPECT_EQ(Query(0, 0, 256).Draw(0), "");
    EXPECT_EQ(Query(3, 0, 256, 7).Draw(3), "   ") << "a channel that was not captured";
}

TEST_F(GraphDisplayTest, FindsTheEdgesAroundASample)
{
    AddCapture({.mSampleCount = 100, .mSignals = {{0, {10, 30, 40}}}, .mFirstSample = 20, .mTriggerSample = 30});

    const struct {
        std::uint64_t mSample;
        std::optional<std::uint64_t> mLeft;
        std::uint32_t mLevel;
        std::uint64_t mRight;
    } cases[] = {
        {0, std::nullopt, 1, 30}, {29, std::nullopt, 1, 30}, {30, 30, 0, 40},
        {39, 30, 0, 40},          {40, 40, 1, 100},          {5000, 40, 1, 100},
    };
    for (const auto& [sample, left, level, right] : cases) {
        SCOPED_TRACE(sample);
        std::uint64_t edge = 0;
        bool found = false;
        std::uint32_t bitState = 9;
        mApi.FindNextLeftBitEdge(sample, Ch(0), edge, found, bitState);
        EXPECT_EQ(found ? std::optional(edge) : std::nullopt, left);
        EXPECT_EQ(bitState, level);
        mApi.FindNextRightBitEdge(sample, Ch(0), edge, found);
        EXPECT_EQ(edge, right);
        EXPECT_EQ(found, right != 100);
    }
}

TEST_F(GraphDisplayTest, GivesTheLevelsOfAllChannels)
{
    AddCapture({.mSampleCount = 100, .mSignals = {{1, {50}}, {0, {}}, {0, {50}}}});
    bool valid = false;
    EXPECT_EQ(mApi.GetBitStatesAtSample(49, valid), 0b001u);
    EXPECT_EQ(mApi.GetBitStatesAtSample(50, valid), 0b100u);
    EXPECT_TRUE(valid);
    mApi.GetBitStatesAtSample(100, valid);
    EXPECT_FALSE(valid);
}

} // namespace
