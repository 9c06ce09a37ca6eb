#include "ui/waveform/graph/MarkerThinning.h"

#include <algorithm>
#include <optional>

namespace {

constexpr int kMarkerMinimumDistance = 10;

} // namespace

void ThinMarkers(std::uint64_t first, std::uint64_t end, std::uint64_t count,
                 const std::function<PlacedMarker(std::uint64_t index)>& place, std::vector<PlacedMarker>& taken)
{
    end = std::min(end, count);
    if (first >= end)
        return;

    int threshold = kMarkerMinimumDistance;
    int skips = 0;
    std::optional<PlacedMarker> previous = first > 0 ? std::optional(place(first - 1)) : std::nullopt;
    std::optional<PlacedMarker> next = place(first);
    for (std::uint64_t index = first; index < end; ++index) {
        const PlacedMarker marker = *next;
        next = index + 1 < count ? std::optional(place(index + 1)) : std::nullopt;
        const bool crowded =
            (previous && marker.mX - previous->mX < threshold) || (next && next->mX - marker.mX < threshold);
        previous = marker;

        if (!crowded) {
            taken.push_back(marker);
            // Once one shows, the others are let in more easily, so that an almost even series has no gaps.
            threshold = kMarkerMinimumDistance / 2;
        } else if (++skips > kMaximumSkipsPerAnalyzer) {
            return;
        }
    }
}
