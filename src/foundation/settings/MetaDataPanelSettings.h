#pragma once

#include "foundation/serialization/Stored.h"

#include <cstdint>

// The metadata panel's read-outs and the two timing markers of a capture.
struct MetaDataPanelSettings {
    bool operator==(const MetaDataPanelSettings& other) const = default;

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mShowWidth);
        VORSK_STORE(archive, mShowPeriod);
        VORSK_STORE(archive, mShowDutyCycle);
        VORSK_STORE(archive, mShowFrequency);
        VORSK_STORE(archive, mShowByte);
        VORSK_STORE(archive, mShowTimingMarkers);
        VORSK_STORE(archive, mShowError);
        VORSK_STORE(archive, mT1Active);
        VORSK_STORE(archive, mT2Active);
        VORSK_STORE(archive, mT1Sample);
        VORSK_STORE(archive, mT2Sample);
    }

    bool mShowWidth = true;
    bool mShowPeriod = true;
    bool mShowDutyCycle = false;
    bool mShowFrequency = true;
    bool mShowByte = false;
    bool mShowTimingMarkers = true;
    bool mShowError = false;
    // A marker's sample means something only while the marker is active. T2 may lie before T1.
    bool mT1Active = false;
    bool mT2Active = false;
    std::uint64_t mT1Sample = 0;
    std::uint64_t mT2Sample = 0;
};
