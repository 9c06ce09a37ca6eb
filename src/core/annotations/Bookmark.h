#pragma once

#include "foundation/serialization/Stored.h"

#include <cstdint>
#include <string>
#include <utility>

// A remembered range of the view.
class Bookmark {
public:
    Bookmark() = default;
    Bookmark(std::int64_t leftSample, std::int64_t rightSample, std::string name)
        : mLeftSample(leftSample), mRightSample(rightSample), mName(std::move(name))
    {
    }

    // The samples at the left and the right edge of the view.
    std::pair<std::int64_t, std::int64_t> GetRange() const { return {mLeftSample, mRightSample}; }

    std::string GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    bool IsExpanded() const { return mExpanded; }
    void SetExpanded(bool expanded) { mExpanded = expanded; }

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mLeftSample);
        VORSK_STORE(archive, mRightSample);
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mExpanded);
    }

private:
    std::int64_t mLeftSample = 0;
    std::int64_t mRightSample = 0;
    std::string mName = "Bookmark";
    bool mExpanded = false;
};
