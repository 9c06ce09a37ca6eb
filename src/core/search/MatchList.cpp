#include "core/search/MatchList.h"

#include "core/search/IndexedRun.h"

#include <vorsk/AnalyzerResults.h>

#include <algorithm>
#include <limits>
#include <span>

std::uint64_t MatchList::Lane::StartAt(std::uint64_t position) const
{
    return position < mFrames.Count() ? mSource->GetResults().GetFrame(mFrames.At(position)).mFirstSample
                                      : std::numeric_limits<std::uint64_t>::max();
}

std::uint64_t MatchList::Lane::CountStartingBefore(std::uint64_t sample) const
{
    return mFrames.CountBelow(mSource->FirstFrameFrom(sample, mSource->GetResults().GetNumFrames()));
}

MatchList::MatchList(const std::vector<const IndexedRun*>& runs)
{
    for (std::size_t run = 0; run < runs.size(); ++run) {
        for (std::uint32_t ordinal = 0; ordinal < runs[run]->GetRowsPerFrame(); ++ordinal)
            mLanes.push_back({runs[run], run, ordinal});
    }
}

void MatchList::Append(std::size_t run, const std::vector<std::uint64_t>& rows)
{
    const std::span lanes(std::ranges::lower_bound(mLanes, run, {}, &Lane::mRun),
                          std::ranges::upper_bound(mLanes, run, {}, &Lane::mRun));
    for (const std::uint64_t row : rows)
        lanes[row % lanes.size()].mFrames.Append(row / lanes.size());
}

std::uint64_t MatchList::Count() const
{
    std::uint64_t count = 0;
    for (const Lane& lane : mLanes)
        count += lane.mFrames.Count();
    return count;
}

std::vector<MatchList::Entry> MatchList::Read(std::uint64_t offset, std::uint64_t limit) const
{
    if (offset >= Count())
        return {};

    std::vector<std::uint64_t> positions = Seek(offset);
    std::vector<std::uint64_t> starts;
    for (std::size_t lane = 0; lane < mLanes.size(); ++lane)
        starts.push_back(mLanes[lane].StartAt(positions[lane]));

    std::vector<Entry> entries(std::min(limit, Count() - offset));
    for (Entry& entry : entries) {
        // Of equal starts this takes the first, and the lanes stand in the order that decides between those.
        const auto earliest = static_cast<std::size_t>(std::ranges::min_element(starts) - starts.begin());
        const Lane& lane = mLanes[earliest];
        entry = {lane.mRun, lane.mOrdinal, lane.mFrames.At(positions[earliest])};
        starts[earliest] = lane.StartAt(++positions[earliest]);
    }
    return entries;
}

std::uint64_t MatchList::StartAt(std::uint64_t offset) const
{
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    for (const Lane& lane : mLanes) {
        if (lane.mFrames.Count() != 0)
            high = std::max(high, lane.StartAt(lane.mFrames.Count() - 1));
    }

    // It is the last sample before which no more than `offset` entries start.
    while (low < high) {
        const std::uint64_t middle = high - (high - low) / 2;
        std::uint64_t before = 0;
        for (const Lane& lane : mLanes)
            before += lane.CountStartingBefore(middle);
        if (before <= offset)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

std::vector<std::uint64_t> MatchList::Seek(std::uint64_t offset) const
{
    const std::uint64_t start = StartAt(offset);
    std::vector<std::uint64_t> positions;
    std::uint64_t left = offset;
    for (const Lane& lane : mLanes)
        left -= positions.emplace_back(lane.CountStartingBefore(start));

    // What is left to skip starts at that very sample.
    for (std::size_t lane = 0; lane < mLanes.size(); ++lane) {
        const std::uint64_t skipped = std::min(left, mLanes[lane].CountStartingBefore(start + 1) - positions[lane]);
        positions[lane] += skipped;
        left -= skipped;
    }
    return positions;
}
