#include "foundation/SimpleEncryption.h"

namespace {

constexpr std::uint8_t kFirstScrambled = 0x6E;
constexpr std::uint8_t kFirstPlain = 0xC1;
constexpr std::uint8_t kInnerMask = 0xA7;
constexpr std::uint8_t kOffset = 0x1D;
constexpr std::uint8_t kOuterMask = 0x72;

} // namespace

std::uint8_t SimpleEncryption::ScrambleBytes(std::uint8_t* bytes, std::uint32_t length)
{
    std::uint8_t scrambled = kFirstScrambled;
    std::uint8_t plain = kFirstPlain;
    for (std::uint32_t i = 0; i < length; ++i) {
        const int mixed = ((bytes[i] ^ kInnerMask) + scrambled) ^ plain;
        plain = bytes[i];
        bytes[i] = scrambled = static_cast<std::uint8_t>((mixed - kOffset) ^ kOuterMask);
    }
    return scrambled;
}

std::uint8_t SimpleEncryption::UnscrambleBytes(std::uint8_t* bytes, std::uint32_t length)
{
    std::uint8_t scrambled = kFirstScrambled;
    std::uint8_t plain = kFirstPlain;
    for (std::uint32_t i = 0; i < length; ++i) {
        const int mixed = (bytes[i] ^ kOuterMask) + kOffset;
        plain = static_cast<std::uint8_t>(((mixed ^ plain) - scrambled) ^ kInnerMask);
        scrambled = bytes[i];
        bytes[i] = plain;
    }
    return plain;
}
