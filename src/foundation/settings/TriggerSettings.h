#pragma once

#include "foundation/serialization/SerializableChannel.h"

#include <set>

class FinderSettings;

enum class TriggerType : int { RisingEdge = 0, FallingEdge = 1, HighPulse = 2, LowPulse = 3 };

// What the software trigger waits for: an edge or a pulse on one channel, while others are high or low. It has no lock.
class TriggerSettings {
public:
    TriggerSettings() = default;
    // From the first edge condition of an older file's finder; no trigger when it has none.
    explicit TriggerSettings(const FinderSettings& finder);

    void setTriggerType(TriggerType type) { mTriggerType = type; }
    // Channel() means no trigger. Leaves the sets alone: take the channel out of them first.
    void setTriggerChannel(const Channel& channel) { mTriggerChannel = channel; }

    // Each is fatal for the trigger channel.
    void setRequiredHighChannel(const Channel& channel);
    void setRequiredLowChannel(const Channel& channel);
    void setUnrequiredChannel(const Channel& channel);

    Channel GetTriggerChannel() const { return mTriggerChannel; }
    std::set<Channel> GetRequiredHighChannels() const { return mHighChannels; }
    std::set<Channel> GetRequiredLowChannels() const { return mLowChannels; }

    // Widths are in seconds, and both ends are in range.
    double GetMinimumPulseWidth() const { return mPulseWidthMin; }
    double GetMaximumPulseWidth() const { return mPulseWidthMax; }
    void SetMinimumPulseWidth(double minimum) { mPulseWidthMin = minimum; }
    void SetMaximumPulseWidth(double maximum) { mPulseWidthMax = maximum; }
    void SetPulseWidth(double minimum, double maximum);
    bool IsPulseWidthInRange(double width) const { return mPulseWidthMin <= width && width <= mPulseWidthMax; }

    void Reset();

    // For a record from a file: an unknown type or a width that is no number gets its default, and a channel in both
    // sets stays low.
    void Repair();

    bool operator==(const TriggerSettings& other) const = default;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mTriggerType);
        VORSK_STORE(archive, mTriggerChannel);
        VORSK_STORE(archive, mHighChannels);
        VORSK_STORE(archive, mLowChannels);
        VORSK_STORE(archive, mPulseWidthMin);
        VORSK_STORE(archive, mPulseWidthMax);
    }

    TriggerType mTriggerType = TriggerType::RisingEdge;

private:
    Channel mTriggerChannel;
    std::set<Channel> mHighChannels;
    std::set<Channel> mLowChannels;
    double mPulseWidthMin = 0.0;
    double mPulseWidthMax = 1.0;
};
