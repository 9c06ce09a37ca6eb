#pragma once

#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>

// What a protocol search looks for.
struct SearchRequest {
    // Two samples in the capture's time base, in either order.
    struct Bounds {
        std::int64_t mOne = 0;
        std::int64_t mOther = 0;

        bool operator==(const Bounds&) const = default;
    };

    // A frame matches when its text contains this. The case of ASCII letters does not matter and "_" stands for any one
    // character; everything else stands for itself.
    std::string mText = {};
    // The analyzers to search, by index, each with the base in which its texts are read.
    std::map<std::uint32_t, DisplayBase> mAnalyzers = {};
    // Keeps only the frames that start at one of the bounds or between them.
    std::optional<Bounds> mBounds = {};

    bool operator==(const SearchRequest&) const = default;
};
