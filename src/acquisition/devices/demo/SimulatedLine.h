#pragma once

#include "acquisition/storage/ChunkedArrayView.h"

#include <cstdint>

class SimulationChannelDescriptor;

// A walk along the edges that an analyzer has simulated for one channel, in the device's raw samples.
//
// Edges come from a plug-in and may be late, repeated or out of order. The reader passes every edge that is due,
// so each counts and the levels after it are right.
class SimulatedLine {
public:
    // `scale` is raw samples per sample of the descriptor. The edges before `firstSample` are passed, and freed.
    SimulatedLine(const SimulationChannelDescriptor& descriptor, std::uint64_t scale, std::uint64_t firstSample);

    bool IsHigh() const { return mHigh; }

    // UINT64_MAX after the last edge.
    std::uint64_t GetNextEdge() const { return mNextEdge; }

    void PassEdge()
    {
        mHigh = !mHigh;
        ++mIndex;
        FindNextEdge();
    }

private:
    void FindNextEdge()
    {
        if (mIndex == mEdges.GetEnd() || __builtin_mul_overflow(mEdges[mIndex], mScale, &mNextEdge))
            mNextEdge = UINT64_MAX;
    }

    ChunkedArrayView<std::uint64_t> mEdges;
    std::uint64_t mScale;
    std::uint64_t mIndex;
    bool mHigh;
    std::uint64_t mNextEdge = 0;
};
