#pragma once

// What the writer and the reader of the portable binary archive share. docs/file-formats.md has the encoding.

#include <boost/archive/archive_exception.hpp>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

// A fault of the encoding. Short reads and writes, and a wrong header, throw the base class.
class portable_archive_exception : public boost::archive::archive_exception {
public:
    explicit portable_archive_exception(std::string message)
        : archive_exception(other_exception), // NOLINT(bugprone-throw-keyword-missing): it is the base
          mMessage(std::move(message))
    {
    }

    const char* what() const noexcept override { return mMessage.c_str(); }

private:
    std::string mMessage;
};

namespace PortableFormat {

// The flags of both constructors.
inline constexpr unsigned kNoHeader = 1;
inline constexpr unsigned kFiniteOnly = 64;

inline constexpr std::uint8_t kSignature = 0x7F;
inline constexpr std::uint16_t kLibraryVersion = 10;
inline constexpr std::uint16_t kNullPointerId = 0xFFFF;
inline constexpr unsigned kSharedPointerVersion = 1;

// A class without class information has no preamble, but it takes a class id like any other.
template <class T>
inline constexpr bool kHasClassInformation = true;
template <class Item>
inline constexpr bool kHasClassInformation<std::vector<Item>> = !std::is_arithmetic_v<Item>;

// Throws if the flags forbid the value.
void CheckFinite(double value, unsigned flags);

} // namespace PortableFormat
