#include "foundation/settings/ChannelSettings.h"

#include <array>

namespace {

struct Color {
    std::uint8_t mRed;
    std::uint8_t mGreen;
    std::uint8_t mBlue;
};

// The resistor colour code, from black to purple.
constexpr std::array<Color, 8> kColors{
    {{0, 0, 0}, {139, 69, 19}, {255, 0, 0}, {249, 160, 0}, {255, 255, 0}, {0, 255, 0}, {0, 0, 255}, {160, 32, 240}}};

} // namespace

void ChannelSettings::SetDefaults(std::uint32_t channelNumber)
{
    const Color& color = kColors[channelNumber % kColors.size()];
    *this = {.mR = color.mRed,
             .mG = color.mGreen,
             .mB = color.mBlue,
             .mDisplayIndex = mDisplayIndex,
             .mLabel = "Channel " + std::to_string(channelNumber)};
}

bool ChannelSettings::HasValidSizeScale() const
{
    return mSizeScale >= 1.0 / 16 && mSizeScale <= 16.0;
}
