#include "foundation/settings/FinderSettings.h"

#include "foundation/VorskDebug.h"

#include <algorithm>

namespace {

bool Contains(const std::vector<Channel>& channels, const Channel& channel)
{
    return std::ranges::find(channels, channel) != channels.end();
}

void RemoveFirst(std::vector<Channel>& channels, const Channel& channel)
{
    if (const auto found = std::ranges::find(channels, channel); found != channels.end())
        channels.erase(found);
}

template <class Item>
Item& InsertNew(std::vector<std::unique_ptr<Item>>& items, std::uint32_t index)
{
    VORSK_CHECK(index <= items.size(), "Invalid insert_at_index %u, %zu", index, items.size());
    return **items.insert(items.begin() + index, std::make_unique<Item>());
}

} // namespace

void FinderEdgeConditionSettings::SetEdgeChannel(const Channel& channel)
{
    SetUnrequiredChannel(channel);
    mEdgeChannel = channel;
}

void FinderEdgeConditionSettings::SetHighChannel(const Channel& channel)
{
    if (IsHighChannel(channel))
        return;
    SetUnrequiredChannel(channel);
    mHighChannels.push_back(channel);
}

void FinderEdgeConditionSettings::SetLowChannel(const Channel& channel)
{
    if (IsLowChannel(channel))
        return;
    SetUnrequiredChannel(channel);
    mLowChannels.push_back(channel);
}

void FinderEdgeConditionSettings::SetUnrequiredChannel(const Channel& channel)
{
    RemoveFirst(mLowChannels, channel);
    RemoveFirst(mHighChannels, channel);
    if (mEdgeChannel == channel)
        mEdgeChannel = Channel();
}

bool FinderEdgeConditionSettings::IsHighChannel(const Channel& channel) const
{
    return Contains(mHighChannels, channel);
}

bool FinderEdgeConditionSettings::IsLowChannel(const Channel& channel) const
{
    return Contains(mLowChannels, channel);
}

FinderEdgeConditionSettings& FinderStateSettings::GetEdgeCondition(std::uint32_t index)
{
    VORSK_CHECK(index < mEdgeConditions.size(), "Invalid index %u, %zu", index, mEdgeConditions.size());
    return *mEdgeConditions[index];
}

FinderEdgeConditionSettings& FinderStateSettings::InsertEdgeCondition(std::uint32_t index)
{
    return InsertNew(mEdgeConditions, index);
}

FinderSettings::FinderSettings()
{
    FinderStateSettings& state = InsertState(0);
    state.mName = "State 1";
    FinderEdgeConditionSettings& condition = state.InsertEdgeCondition(0);
    condition.mPosedge = true;
    condition.mNextStateIndex = kFinderFinalState;
}

FinderStateSettings& FinderSettings::GetState(std::uint32_t index)
{
    VORSK_CHECK(index < mStates.size(), "index is out of range %u, %zu", index, mStates.size());
    return *mStates[index];
}

FinderStateSettings& FinderSettings::InsertState(std::uint32_t index)
{
    return InsertNew(mStates, index);
}

const FinderEdgeConditionSettings* FinderSettings::FindFirstEdgeCondition() const
{
    if (mStates.empty() || !mStates.front() || mStates.front()->mEdgeConditions.empty())
        return nullptr;
    return mStates.front()->mEdgeConditions.front().get();
}
