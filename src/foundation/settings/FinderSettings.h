#pragma once

// The older, state-machine form of a trigger. It is only read, from older files, and converted to TriggerSettings.
// An archive reads each std::unique_ptr here in the stored form of a plain pointer.

#include "foundation/serialization/SerializableChannel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// State numbers are stored unsigned; these two stand for -1 and -2.
inline constexpr std::uint32_t kFinderFinalState = UINT32_MAX;
inline constexpr std::uint32_t kFinderNoState = UINT32_MAX - 1;

// Its setters keep each channel in one role at most.
class FinderEdgeConditionSettings {
public:
    void SetEdgeChannel(const Channel& channel);
    void SetEdgeType(bool posedge) { mPosedge = posedge; }
    void SetHighChannel(const Channel& channel);
    void SetLowChannel(const Channel& channel);
    void SetUnrequiredChannel(const Channel& channel);

    bool IsHighChannel(const Channel& channel) const;
    bool IsLowChannel(const Channel& channel) const;
    std::vector<Channel> GetHighChannels() const { return mHighChannels; }
    std::vector<Channel> GetLowChannels() const { return mLowChannels; }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mNextStateIndex);
        VORSK_STORE(archive, mEdgeChannel);
        VORSK_STORE(archive, mPosedge);
        VORSK_STORE(archive, mLowChannels);
        VORSK_STORE(archive, mHighChannels);
    }

    std::uint32_t mNextStateIndex = kFinderNoState;
    Channel mEdgeChannel;
    bool mPosedge = false;
    std::vector<Channel> mLowChannels;
    std::vector<Channel> mHighChannels;
};

class FinderStateSettings {
public:
    // An index out of range is fatal; inserting at the count appends.
    FinderEdgeConditionSettings& GetEdgeCondition(std::uint32_t index);
    FinderEdgeConditionSettings& InsertEdgeCondition(std::uint32_t index);

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mNumRepeats);
        VORSK_STORE(archive, mNextStateOnRepeat);
        VORSK_STORE(archive, mDelay);
        VORSK_STORE(archive, mNextStateOnDelay);
        VORSK_STORE(archive, mEdgeConditions);
    }

    std::string mName = "State";
    std::vector<std::unique_ptr<FinderEdgeConditionSettings>> mEdgeConditions;
    std::uint32_t mNumRepeats = 0;
    std::uint32_t mNextStateOnRepeat = kFinderNoState;
    std::uint64_t mDelay = 0;
    std::uint32_t mNextStateOnDelay = kFinderNoState;
};

class FinderSettings {
public:
    // One state with one condition: a rising edge on no channel.
    FinderSettings();

    // An index out of range is fatal; inserting at the count appends.
    FinderStateSettings& GetState(std::uint32_t index);
    FinderStateSettings& InsertState(std::uint32_t index);

    // The first condition of the first state; null when a file left either out.
    const FinderEdgeConditionSettings* FindFirstEdgeCondition() const;

    void SetUseAsSoftwareTrigger(bool use) { mUseAsSoftwareTrigger = use; }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mUse);
        VORSK_STORE(archive, mUseAsSoftwareTrigger);
        VORSK_STORE(archive, mUseAsHardwareTrigger);
        VORSK_STORE(archive, mStates);
    }

    std::string mName = "Edge Finder";
    bool mUse = true;
    bool mUseAsSoftwareTrigger = false;
    bool mUseAsHardwareTrigger = false;
    std::vector<std::unique_ptr<FinderStateSettings>> mStates;
};
