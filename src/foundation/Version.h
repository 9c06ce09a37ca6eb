#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

class Version {
public:
    // Parses "major.minor.patch"; throws RecoverableException on anything else.
    explicit Version(std::string_view text);

    auto operator<=>(const Version& other) const = default;

    std::string ToString() const;

private:
    std::uint32_t mMajor = 0;
    std::uint32_t mMinor = 0;
    std::uint32_t mPatch = 0;
};
