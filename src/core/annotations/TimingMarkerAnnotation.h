#pragma once

#include "foundation/serialization/Stored.h"

#include <cstdint>
#include <string>
#include <utility>

// A pair of timing markers, T1 and T2. A marker that is taken off the graph keeps its last sample.
class TimingMarkerAnnotation {
public:
    TimingMarkerAnnotation() : TimingMarkerAnnotation("Timing Marker Pair", "1", "2") {}
    TimingMarkerAnnotation(std::string name, std::string t1Name, std::string t2Name)
        : mName(std::move(name)), mT1Name(std::move(t1Name)), mT2Name(std::move(t2Name))
    {
    }

    // Setting a marker's sample also places it.
    std::int64_t GetT1() const { return mT1; }
    void SetT1(std::int64_t sample)
    {
        mT1 = sample;
        mT1Placed = true;
    }
    std::int64_t GetT2() const { return mT2; }
    void SetT2(std::int64_t sample)
    {
        mT2 = sample;
        mT2Placed = true;
    }

    bool IsT1Placed() const { return mT1Placed; }
    void SetT1Placed(bool placed) { mT1Placed = placed; }
    bool IsT2Placed() const { return mT2Placed; }
    void SetT2Placed(bool placed) { mT2Placed = placed; }

    std::string GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    std::string GetT1Name() const { return mT1Name; }
    void SetT1Name(std::string name) { mT1Name = std::move(name); }
    std::string GetT2Name() const { return mT2Name; }
    void SetT2Name(std::string name) { mT2Name = std::move(name); }

    bool IsExpanded() const { return mExpanded; }
    void SetExpanded(bool expanded) { mExpanded = expanded; }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mT1);
        VORSK_STORE(archive, mT2);
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mT1Name);
        VORSK_STORE(archive, mT2Name);
        VORSK_STORE(archive, mT1Placed);
        VORSK_STORE(archive, mT2Placed);
        VORSK_STORE(archive, mExpanded);
    }

private:
    std::int64_t mT1 = 0;
    std::int64_t mT2 = 0;
    std::string mName;
    std::string mT1Name;
    std::string mT2Name;
    bool mT1Placed = false;
    bool mT2Placed = false;
    bool mExpanded = false;
};
