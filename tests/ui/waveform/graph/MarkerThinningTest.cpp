#include "ui/waveform/graph/MarkerThinning.h"

#include <gtest/gtest.h>

namespace {

using Columns = std::vector<std::int64_t>;

Columns Thin(const Columns& columns, std::uint64_t first, std::uint64_t end)
{
    std::vector<PlacedMarker> taken;
    ThinMarkers(
        first, end, columns.size(),
        [&](std::uint64_t i) {
            return PlacedMarker{columns.at(i), {}};
        },
        taken);
    Columns result;
    for (const PlacedMarker& marker : taken)
        result.push_back(marker.mX);
    return result;
}

TEST(MarkerThinning, TakesMarkersThatStandClearOfBothNeighbours)
{
    constexpr std::int64_t kWrap = std::int64_t{1} << 32;
    const struct {
        Columns columns;
        std::uint64_t first, end;
        Columns taken;
    } cases[] = {
        {{}, 0, 0, {}},
        {{100}, 0, 1, {100}},
        {{100, 104, 200}, 0, 3, {200}},
        {{100, 109}, 0, 2, {}},
        {{100, 110, 115, 119}, 0, 4, {100, 110}},
        {{100, 112, 118}, 0, 3, {100, 112, 118}},
        {{-5, 2, 500, 997, 1001}, 1, 4, {500}}, // Neighbours outside the view count.
        {{100 - kWrap, 100, 100 + kWrap}, 1, 2, {100}},
        {{100, 200}, 1, 9, {200}},
    };
    for (const auto& [columns, first, end, taken] : cases)
        EXPECT_EQ(Thin(columns, first, end), taken) << testing::PrintToString(columns);
}

TEST(MarkerThinning, GivesUpAfterFiftySkips)
{
    for (const std::size_t crowd : {50U, 51U}) {
        Columns columns(crowd, 100);
        columns.push_back(300);
        EXPECT_EQ(Thin(columns, 0, columns.size()), crowd == 50 ? Columns{300} : Columns{});
    }
}

} // namespace
