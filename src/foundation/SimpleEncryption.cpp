#include "foundation/SimpleEncryption.h"

#include "foundation/FirmwareConstants.h"

using namespace FirmwareConstants::Scrambler;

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
