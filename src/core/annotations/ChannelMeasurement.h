#pragma once

#include "core/annotations/MeasurementId.h"
#include "core/measurement/MeasurementValue.h"
#include "foundation/serialization/SerializableChannel.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

class ApiInterface;

using MeasurementValues = std::map<MeasurementId, MeasurementValue>;

bool IsAnyPending(const MeasurementValues& values);

// A measured place on one channel, with the choice of what to show about it. The place is either a range of samples
// or, when the middle sample is valid, one cycle given by three consecutive edges.
class ChannelMeasurement {
public:
    ChannelMeasurement() : ChannelMeasurement(nullptr, "Measurement") {}
    ChannelMeasurement(ApiInterface* api, std::string name);

    void SetSamples(std::int64_t left, std::int64_t middle, std::int64_t right, const Channel& channel,
                    bool middleSampleValid);
    std::int64_t GetLeftSample() const { return mLeftSample; }
    std::int64_t GetMiddleSample() const { return mMiddleSample; }
    std::int64_t GetRightSample() const { return mRightSample; }
    bool IsMiddleSampleValid() const { return mMiddleSampleValid; }
    Channel GetChannel() const { return mChannel; }
    bool HasChannel() const { return mHasChannel; }

    std::map<MeasurementId, bool> GetEnabledMeasurements() const { return mEnabledMeasurements; }
    // An id without an entry counts as disabled.
    bool IsMeasurementEnabled(MeasurementId id) const;
    void ToggleMeasurement(MeasurementId id);
    // Enables exactly these, among the ids that have an entry.
    void SetEnabledMeasurements(const std::vector<MeasurementId>& ids);
    // Whether the kind is offered for the measured channel.
    bool IsMeasurementAvailable(MeasurementId id) const;
    std::string GetMeasurementName(MeasurementId id) const;
    std::vector<MeasurementId> GetInstantaneousIds() const { return mInstantaneousIds; }

    // The value of each enabled kind, in the active capture. Ends outside the samples are taken at the nearest sample;
    // a channel that the capture lacks gives values without results. A call takes only a few milliseconds: where
    // that is too little for the range, the values that need its edges are pending, and the next call goes on.
    MeasurementValues ComputeMeasurements() const;

    std::string GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    bool IsExpanded() const { return mExpanded; }
    void SetExpanded(bool expanded) { mExpanded = expanded; }

    // A measurement read from a file has no interface until it is given one.
    void SetApiInterface(ApiInterface* api) { mApiInterface = api; }

    // False for a record from a file whose tables name a kind of measurement that does not exist.
    bool HasOnlyKnownIds() const;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mLeftSample);
        VORSK_STORE(archive, mRightSample);
        VORSK_STORE(archive, mMiddleSample);
        VORSK_STORE(archive, mHasChannel);
        VORSK_STORE(archive, mMiddleSampleValid);
        VORSK_STORE(archive, mExpanded);
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mEnabledMeasurements);
        VORSK_STORE(archive, mInstantaneousIds);
        VORSK_STORE(archive, mMeasurementNames);
        VORSK_STORE(archive, mDigitalOnlyIds);
        VORSK_STORE(archive, mGeneralIds);
        VORSK_STORE(archive, mChannel);
    }

private:
    std::int64_t mLeftSample = 0;
    std::int64_t mRightSample = 0;
    std::int64_t mMiddleSample = 0;
    Channel mChannel;
    bool mHasChannel = false;
    bool mMiddleSampleValid = false;
    bool mExpanded = false;
    std::string mName;
    // The tables are members, not constants, because session files store them with each measurement.
    std::map<MeasurementId, bool> mEnabledMeasurements;
    std::vector<MeasurementId> mInstantaneousIds;
    ApiInterface* mApiInterface;
    std::map<MeasurementId, std::string> mMeasurementNames;
    std::vector<MeasurementId> mDigitalOnlyIds;
    std::vector<MeasurementId> mGeneralIds;
};
