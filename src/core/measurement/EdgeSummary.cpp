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
