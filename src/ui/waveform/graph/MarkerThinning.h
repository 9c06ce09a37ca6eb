#pragma once

#include <vorsk/MarkerType.h>

#include <cstdint>
#include <functional>
#include <vector>

// After so many markers or frames that were too close or too narrow to show, a row gives up on the rest of that
// analyzer's. This bounds the work of a zoomed-out frame.
inline constexpr int kMaximumSkipsPerAnalyzer = 50;

struct PlacedMarker {
    std::int64_t mX;
    MarkerType mType;

    bool operator==(const PlacedMarker&) const = default;
};

// Appends those of one analyzer's markers [first, end) that stand clear of both neighbours, of which one may lie
// outside that range. `count` is the number of markers on the channel; `place` is asked at most once for each.
void ThinMarkers(std::uint64_t first, std::uint64_t end, std::uint64_t count,
                 const std::function<PlacedMarker(std::uint64_t index)>& place, std::vector<PlacedMarker>& taken);
