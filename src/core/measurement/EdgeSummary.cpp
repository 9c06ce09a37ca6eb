#include "core/measurement/EdgeSummary.h"

void EdgeSummary::Append(const EdgeSummary& next)
{
    if (next.mEdgeCount == 0)
        return;
    if (mEdgeCount == 0) {
        *this = next;
        return;
    }

    const std::uint64_t joint = next.mFirstEdge - mLastEdge;
    mPulses[GetLevelAfterLastEdge()].Add(joint);
    mPulses[0].Add(next.mPulses[0]);
    mPulses[1].Add(next.mPulses[1]);
    mEdgeCount += next.mEdgeCount;
    mLastEdge = next.mLastEdge;
    mLastPulseWidth = next.mEdgeCount > 1 ? next.mLastPulseWidth : joint;
}

EdgeSummary SummarizeEdges(std::span<const std::uint64_t> edges, int levelAfterFirstEdge)
{
    if (edges.empty())
        return {};

    // The levels alternate, so each round takes one pulse of either.
    PulseWidths ofFirstLevel;
    PulseWidths ofOtherLevel;
    std::size_t i = 0;
    for (; i + 2 < edges.size(); i += 2) {
        ofFirstLevel.Add(edges[i + 1] - edges[i]);
        ofOtherLevel.Add(edges[i + 2] - edges[i + 1]);
    }
    if (i + 1 < edges.size())
        ofFirstLevel.Add(edges[i + 1] - edges[i]);

    EdgeSummary summary;
    summary.mEdgeCount = edges.size();
    summary.mLevelAfterFirstEdge = levelAfterFirstEdge;
    summary.mFirstEdge = edges.front();
    summary.mLastEdge = edges.back();
    summary.mLastPulseWidth = edges.size() > 1 ? edges.back() - edges[edges.size() - 2] : 0;
    summary.mPulses[levelAfterFirstEdge] = ofFirstLevel;
    summary.mPulses[1 - levelAfterFirstEdge] = ofOtherLevel;
    return summary;
}
