#include "acquisition/devices/demo/SimulatedLine.h"

#include "acquisition/storage/ChunkedArray.h"

#include <vorsk/SimulationChannelDescriptor.h>

#include <algorithm>

SimulatedLine::SimulatedLine(const SimulationChannelDescriptor& descriptor, std::uint64_t scale,
                             std::uint64_t firstSample)
    : mEdges(descriptor.GetData().GetSafeView()), mScale(scale), mIndex(mEdges.GetBeginning()),
      mHigh(descriptor.GetInitialBitState() != (mIndex % 2 == 1))
{
    FindNextEdge();
    while (mNextEdge < firstSample)
        PassEdge();

    // The array cannot give up its last element.
    if (mIndex > mEdges.GetBeginning())
        descriptor.GetData().InvalidateDataBeforeIndex(std::min(mIndex, mEdges.GetEnd() - 1));
}
