#include "core/files/archive/portable_oarchive.h"

#include <array>
#include <bit>
#include <cmath>
#include <ostream>

using boost::archive::archive_exception;

portable_oarchive::portable_oarchive(std::ostream& stream, unsigned flags) : mBuffer(*stream.rdbuf()), mFlags(flags)
{
    if ((flags & PortableFormat::kNoHeader) == 0) {
        save_binary(&PortableFormat::kSignature, 1);
        save(PortableFormat::kLibraryVersion);
    }
}

void portable_oarchive::save(bool value)
{
    save(value ? 'T' : '\0');
}

void portable_oarchive::save(double value)
{
    constexpr std::uint64_t kStoredNan = 0x7FFF'FFFF'FFFF'FFFF;
    PortableFormat::CheckFinite(value, mFlags);
    if (std::isnan(value))
        save(kStoredNan);
    else
        save(std::bit_cast<std::uint64_t>(value == 0.0 ? 0.0 : value)); // Zero has no sign.
}

void portable_oarchive::save(const std::string& text)
{
    save(std::uint64_t{text.size()});
    save_binary(text.data(), text.size());
}

void portable_oarchive::save_binary(const void* data, std::size_t size)
{
    const auto count = static_cast<std::streamsize>(size);
    if (count != 0 && mBuffer.sputn(static_cast<const char*>(data), count) != count)
        throw archive_exception(archive_exception::output_stream_error);
}

void portable_oarchive::WriteInteger(std::uint64_t bits, bool isNegative)
{
    // The sign travels in the size byte, so leading bytes of all ones are left out as leading zeros are.
    const int significantBits = static_cast<int>(std::bit_width(isNegative ? ~bits | 1 : bits));
    const int size = (significantBits + 7) / 8;

    std::array<std::uint8_t, 1 + sizeof bits> bytes{static_cast<std::uint8_t>(isNegative ? -size : size)};
    for (int i = 0; i < size; ++i)
        bytes[1 + i] = static_cast<std::uint8_t>(bits >> 8 * i);
    save_binary(bytes.data(), 1 + size);
}

portable_oarchive::ClassState& portable_oarchive::Register(std::type_index type)
{
    return mClasses.try_emplace(type, ClassState{static_cast<std::uint16_t>(mClasses.size())}).first->second;
}

void portable_oarchive::WritePreambleOnce(ClassState& state, bool isTracked, unsigned version)
{
    if (std::exchange(state.mHasPreamble, true))
        return;
    save(isTracked);
    save(version);
}

void portable_oarchive::BeginObject(std::type_index type, unsigned version, bool hasClassInformation)
{
    ClassState& state = Register(type);
    if (hasClassInformation)
        WritePreambleOnce(state, false, version);
}

void portable_oarchive::BeginPointer(std::type_index type, unsigned version, bool isNull)
{
    ClassState& state = Register(type);
    save(isNull ? PortableFormat::kNullPointerId : state.mId);
    if (isNull)
        return;
    WritePreambleOnce(state, true, version);
    save(mTrackedObjectCount++);
}
