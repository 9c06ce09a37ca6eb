#include "core/session/TimingMarkers.h"

#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/Session.h"

#include <algorithm>

namespace {

// A file may hold any number.
std::uint64_t ToSample(std::int64_t position)
{
    return static_cast<std::uint64_t>(std::max<std::int64_t>(0, position));
}

} // namespace

std::uint64_t FindMarkerT1(const Session& session)
{
    const MetaDataPanelSettings panel = session.GetMetaDataPanelSettings();
    for (const auto& [pair, number] : session.GetTimingMarkers()) {
        if (!panel.mT1Active && pair->IsT1Placed())
            return ToSample(pair->GetT1());
    }
    return panel.mT1Sample;
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> FindMarkerSpan(const Session& session)
{
    const MetaDataPanelSettings panel = session.GetMetaDataPanelSettings();
    if (panel.mT1Active && panel.mT2Active)
        return std::pair(panel.mT1Sample, panel.mT2Sample);
    for (const auto& [pair, number] : session.GetTimingMarkers()) {
        if (pair->IsT1Placed() && pair->IsT2Placed())
            return std::pair(ToSample(pair->GetT1()), ToSample(pair->GetT2()));
    }
    return std::nullopt;
}
