#pragma once

#include "foundation/serialization/SerializableChannel.h"

#include <cstdint>
#include <map>
#include <string>

// How one channel's row is labelled, ordered and sized.
struct ChannelSettings {
    // The label and the colour of channel `channelNumber`, shown at normal size. Leaves mDisplayIndex alone.
    void SetDefaults(std::uint32_t channelNumber);

    // False for a record from a file whose row could not be laid out.
    bool HasValidSizeScale() const;

    bool operator==(const ChannelSettings& other) const = default;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned version)
    {
        VORSK_STORE(archive, mR);
        VORSK_STORE(archive, mG);
        VORSK_STORE(archive, mB);
        VORSK_STORE(archive, mA);
        VORSK_STORE(archive, mDisplayIndex);
        VORSK_STORE(archive, mLabel);
        VORSK_STORE(archive, mMinimized);
        VORSK_STORE(archive, mInvertData);
        if (version >= 11)
            VORSK_STORE(archive, mSizeScale);
        else
            mSizeScale = 1.0;
    }

    std::uint8_t mR = 0;
    std::uint8_t mG = 0;
    std::uint8_t mB = 0;
    std::uint8_t mA = 255;
    // Rows are shown in ascending order of this.
    std::uint32_t mDisplayIndex = 0;
    std::string mLabel;
    // The row is hidden.
    bool mMinimized = false;
    bool mInvertData = false;
    // The row's height factor.
    double mSizeScale = 1.0;
};

using ChannelSettingsMap = std::map<Channel, ChannelSettings>;
