#include "foundation/Version.h"

#include "foundation/NumberText.h"
#include "foundation/RecoverableException.h"

#include <optional>

namespace {

// A minus sign negates modulo 2^32.
std::optional<std::uint32_t> ParseNumber(std::string_view text)
{
    const std::optional<std::int64_t> value = ParseInteger<std::int64_t>(text);
    constexpr std::int64_t kLargest = UINT32_MAX;
    if (!value || *value > kLargest || *value < -kLargest)
        return std::nullopt;
    return static_cast<std::uint32_t>(*value);
}

} // namespace

Version::Version(std::string_view text)
{
    const std::size_t firstDot = text.find('.');
    const std::size_t lastDot = text.rfind('.');
    const auto major = ParseNumber(text.substr(0, firstDot));
    const auto minor =
        firstDot == lastDot ? std::nullopt : ParseNumber(text.substr(firstDot + 1, lastDot - firstDot - 1));
    const auto patch = ParseNumber(text.substr(lastDot + 1));
    if (!major || !minor || !patch)
        VORSK_THROW("Invalid version string: %s ", std::string(text).c_str());
    mMajor = *major;
    mMinor = *minor;
    mPatch = *patch;
}

std::string Version::ToString() const
{
    return FormatText("%u.%u.%u", mMajor, mMinor, mPatch);
}
