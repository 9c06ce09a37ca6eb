#pragma once

#include "foundation/serialization/Stored.h"

// What the read-out under the mouse shows.
struct InstantaneousSettings {
    bool operator==(const InstantaneousSettings& other) const = default;

    static constexpr unsigned kClassVersion = 0;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mWidth);
        VORSK_STORE(archive, mDutyCycle);
        VORSK_STORE(archive, mFrequency);
        VORSK_STORE(archive, mMinMaxVoltage);
        VORSK_STORE(archive, mPeakToPeakVoltage);
        VORSK_STORE(archive, mShowOnDisplay);
    }

    bool mWidth = true;
    bool mDutyCycle = true;
    bool mFrequency = true;
    bool mMinMaxVoltage = true;
    bool mPeakToPeakVoltage = true;
    bool mShowOnDisplay = true;
};
