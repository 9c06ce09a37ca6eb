#include "core/files/archive/portable_iarchive.h"
#include "core/files/archive/portable_oarchive.h"
#include "foundation/FixedPoint.h"

#include <QByteArray>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

using PortableFormat::kFiniteOnly;
using PortableFormat::kNoHeader;
using Pointer = std::shared_ptr<Brelix::FixedPoint>;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

template <class T>
std::string Encode(T value, unsigned flags = kNoHeader)
{
    std::ostringstream stream;
    portable_oarchive archive(stream, flags);
    Store(archive, "", value);
    return QByteArray::fromStdString(stream.str()).toHex(' ').toUpper().toStdString();
}

template <class T>
T Decode(const char* hex, unsigned flags = kNoHeader)
{
    std::istringstream stream(QByteArray::fromHex(hex).toStdString());
    portable_iarchive archive(stream, flags);
    T value{};
    Store(archive, "", value);
    EXPECT_EQ(stream.peek(), EOF) << hex;
    return value;
}

template <class T>
void ExpectEncoding(T value, const char* hex)
{
    EXPECT_EQ(Encode(value), hex);
    EXPECT_EQ(Decode<T>(hex), value) << hex;
}

template <class T>
std::string FaultOf(const char* hex, unsigned flags = kNoHeader)
{
    try {
        Decode<T>(hex, flags);
    } catch (const boost::archive::archive_exception& error) {
        return error.what();
    }
    return "no fault";
}

TEST(PortableArchive, ValuesTakeOnlyTheBytesTheyNeed)
{
    const std::pair<std::int32_t, const char*> integers[] = {
        {0, "00"},       {127, "01 7F"},  {128, "01 80"},  {256, "02 00 01"},  {-1, "FF FF"},
        {-128, "FF 80"}, {-129, "FF 7F"}, {-256, "FF 00"}, {-257, "FE FF FE"}, {INT32_MIN, "FC 00 00 00 80"}};
    for (const auto& [value, hex] : integers) {
        ExpectEncoding(value, hex);
        ExpectEncoding(std::int64_t{value}, hex);
    }
    ExpectEncoding(std::uint8_t{255}, "01 FF");
    ExpectEncoding(std::uint32_t{24'000'000}, "04 00 36 6E 01");
    ExpectEncoding(std::uint64_t{1} << 63, "08 00 00 00 00 00 00 00 80");
    ExpectEncoding(std::int64_t{INT64_MIN}, "F8 00 00 00 00 00 00 00 80");
    ExpectEncoding(true, "01 54");
    ExpectEncoding(false, "00");
    EXPECT_FALSE(Decode<bool>("01 00"));
    ExpectEncoding(std::string(), "00");
    ExpectEncoding(std::string("a\0b", 3), "01 03 61 00 62");
    ExpectEncoding(1.0, "08 00 00 00 00 00 00 F0 3F");
    ExpectEncoding(-0.0, "00");
    ExpectEncoding(-kInfinity, "08 00 00 00 00 00 00 F0 FF");
    EXPECT_EQ(Encode(-std::nan("")), "08 FF FF FF FF FF FF FF 7F");
    EXPECT_EQ(Encode(false, 0), "7F 01 0A 00");
}

TEST(PortableArchive, EveryFaultIsAnArchiveException)
{
    EXPECT_EQ(FaultOf<bool>("3C 3F 78", 0), "invalid signature");
    EXPECT_EQ(FaultOf<bool>("7F 01 0B 00", 0), "unsupported version");
    EXPECT_EQ(FaultOf<std::uint32_t>("FF 05"), "cannot read a negative number into an unsigned type");
    EXPECT_EQ(FaultOf<std::int32_t>("05 01 02 03 04 05"), "requested integer size exceeds type size: 5");
    EXPECT_EQ(FaultOf<std::int64_t>("F7"), "requested integer size exceeds type size: -9");
    EXPECT_EQ(FaultOf<bool>("02 54 54"), "requested integer size exceeds type size: 2");
    EXPECT_EQ(FaultOf<std::uint32_t>("02 01"), "input stream error");
    EXPECT_EQ(FaultOf<double>("08 00 00 00 00 00 00 F0 FF", kNoHeader | kFiniteOnly),
              "serialization of illegal floating point value: -inf");
    EXPECT_THROW(Encode(kInfinity, kFiniteOnly), portable_archive_exception);

    // None of these may be believed.
    EXPECT_EQ(FaultOf<std::string>("07 FF FF FF FF FF FF FF 61"), "input stream error");
    EXPECT_EQ(FaultOf<std::vector<bool>>("04 FF FF FF FF 00"), "input stream error");
    EXPECT_EQ(FaultOf<Pointer>("00 01 01  01 07  01 54 01 0B 00  00"), "unexpected class id");
    EXPECT_EQ(FaultOf<Pointer>("00 01 01  01 01  01 54 01 0B 01 09  00"), "unexpected object id");
}

TEST(PortableArchive, OlderLibraryVersionsHaveTheirOwnTokens)
{
    using Numbers = std::vector<std::uint32_t>;
    EXPECT_EQ(Decode<Numbers>("7F 01 03  01 01  01 2A", 0), Numbers{42});
    EXPECT_EQ(Decode<Numbers>("7F 01 04  01 01 00  01 2A", 0), Numbers{42});

    EXPECT_EQ(Decode<Pointer>("7F 01 06  00 01 01  FF FF", 0), nullptr);
    EXPECT_EQ(Decode<Pointer>("7F 01 07  00 01 01  FF FF", 0), nullptr);
    EXPECT_EQ(Decode<Pointer>("7F 01 08  00 01 01  02 FF FF", 0), nullptr);

    // Class version 256 needs two bytes.
    EXPECT_EQ(Decode<Brelix::FixedPoint>("7F 01 06  00 02 00 01  01 2A", 0).mValue, 42);
    EXPECT_EQ(FaultOf<Brelix::FixedPoint>("7F 01 07  00 02 00 01  01 2A", 0),
              "requested integer size exceeds type size: 2");
}

} // namespace
