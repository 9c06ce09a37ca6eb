#include "core/files/archive/portable_iarchive.h"

#include "acquisition/storage/MemoryGuard.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <istream>
#include <utility>

using boost::archive::archive_exception;

namespace {

constexpr int kNoClass = -1;

// Small takings are told to the guard together, each long text in pieces. Both stay well below the guard's bytes per
// look, so that it looks while there is room.
constexpr std::uint64_t kTellGuardEveryBytes = 1 << 20;
constexpr std::uint64_t kTextPieceBytes = 8 << 20;

std::uint64_t MeasureRest(std::streambuf& buffer)
{
    const std::streamoff start = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
    const std::streamoff end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
    if (start < 0 || end < start || buffer.pubseekpos(start, std::ios::in) != start)
        throw archive_exception(archive_exception::input_stream_error);
    return static_cast<std::uint64_t>(end - start);
}

[[noreturn]] void ThrowTooWide(int size)
{
    throw portable_archive_exception("requested integer size exceeds type size: " + std::to_string(size));
}

} // namespace

portable_iarchive::portable_iarchive(std::istream& stream, unsigned flags)
    : mBuffer(*stream.rdbuf()), mFlags(flags), mBytesLeft(MeasureRest(mBuffer))
{
    if ((flags & PortableFormat::kNoHeader) != 0)
        return;
    if (ReadByte() != PortableFormat::kSignature)
        throw archive_exception(archive_exception::invalid_signature);
    load(mLibraryVersion);
    if (mLibraryVersion > PortableFormat::kLibraryVersion)
        throw archive_exception(archive_exception::unsupported_version);
}

void portable_iarchive::load(bool& value)
{
    const std::int8_t size = ReadByte();
    if (size != 0 && size != 1)
        ThrowTooWide(size);
    value = size == 1 && ReadByte() != 0;
}

void portable_iarchive::load(double& value)
{
    value = std::bit_cast<double>(Load<std::uint64_t>());
    PortableFormat::CheckFinite(value, mFlags);
}

void portable_iarchive::load(std::string& text)
{
    const auto length = Load<std::uint64_t>();
    RequireBytes(length);
    text.clear();
    // Only addresses: the pages are taken as the pieces are read into them.
    text.reserve(length);
    while (text.size() < length) {
        const std::size_t done = text.size();
        const std::size_t piece = std::min(length - done, kTextPieceBytes);
        Take(piece);
        text.resize(done + piece);
        load_binary(text.data() + done, piece);
    }
}

void portable_iarchive::load_binary(void* data, std::size_t size)
{
    RequireBytes(size);
    mBytesLeft -= size;
    const auto count = static_cast<std::streamsize>(size);
    if (count != 0 && mBuffer.sgetn(static_cast<char*>(data), count) != count)
        throw archive_exception(archive_exception::input_stream_error);
}

void portable_iarchive::Take(std::uint64_t bytes)
{
    mUntoldBytes += bytes;
    if (mUntoldBytes >= kTellGuardEveryBytes)
        MemoryGuard::Instance().Require(std::exchange(mUntoldBytes, 0));
}

void portable_iarchive::RequireBytes(std::uint64_t count) const
{
    if (count > mBytesLeft)
        throw archive_exception(archive_exception::input_stream_error);
}

std::int8_t portable_iarchive::ReadByte()
{
    std::int8_t byte = 0;
    load_binary(&byte, 1);
    return byte;
}

std::uint64_t portable_iarchive::ReadInteger(int width, bool isSigned)
{
    const std::int8_t size = ReadByte();
    if (size < 0 && !isSigned)
        throw portable_archive_exception("cannot read a negative number into an unsigned type");
    if (std::abs(size) > width)
        ThrowTooWide(size);

    std::array<std::uint8_t, sizeof(std::uint64_t)> bytes;
    bytes.fill(size < 0 ? 0xFF : 0x00);
    load_binary(bytes.data(), std::abs(size));
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bits |= std::uint64_t{bytes[i]} << 8 * i;
    return bits;
}

bool portable_iarchive::ReadTrackingFlag()
{
    if (mLibraryVersion >= 7)
        return Load<std::int8_t>() != 0;
    bool isTracked = false;
    load(isTracked);
    return isTracked;
}

unsigned portable_iarchive::ReadClassVersion()
{
    if (mLibraryVersion <= 2 || mLibraryVersion >= 8)
        return Load<std::uint32_t>();
    return mLibraryVersion == 6 ? Load<std::uint16_t>() : Load<std::uint8_t>();
}

int portable_iarchive::ReadClassId()
{
    if (mLibraryVersion < 7)
        return Load<std::int32_t>();
    if (mLibraryVersion == 7)
        return Load<std::int16_t>();
    const auto id = Load<std::uint16_t>();
    return id == PortableFormat::kNullPointerId ? kNoClass : id;
}

portable_iarchive::ClassState& portable_iarchive::Register(std::type_index type)
{
    return mClasses.try_emplace(type, ClassState{static_cast<int>(mClasses.size())}).first->second;
}

unsigned portable_iarchive::BeginObject(std::type_index type, bool hasClassInformation)
{
    ClassState& state = Register(type);
    if (hasClassInformation && !std::exchange(state.mHasPreamble, true)) {
        state.mIsTracked = ReadTrackingFlag();
        state.mVersion = ReadClassVersion();
    }
    // An earlier id would be a reference, and no file shares an object.
    if (state.mIsTracked && Load<std::uint32_t>() != mTrackedObjectCount++)
        throw portable_archive_exception("unexpected object id");
    return state.mVersion;
}

bool portable_iarchive::BeginPointer(std::type_index type)
{
    const int expected = Register(type).mId;
    const int id = ReadClassId();
    if (id != kNoClass && id != expected)
        throw portable_archive_exception("unexpected class id");
    return id != kNoClass;
}

std::uint32_t portable_iarchive::BeginItems(bool hasItemVersion)
{
    const auto count = Load<std::uint32_t>();
    // The items' own preamble says the same.
    if (hasItemVersion && mLibraryVersion >= 4)
        Load<std::uint32_t>();
    RequireBytes(count);
    return count;
}
