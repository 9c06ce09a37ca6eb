#include "platform/ExtendedAttributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// Asks for the size first and again while the value grows under us.
template <class Read>
std::optional<std::string> ReadGrowing(const Read& read)
{
    std::string value;
    for (;;) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = read(value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

std::uint32_t ReadLittleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// An access list as the system stores it: a version, then a tag, the rights and an id for each entry.
constexpr std::size_t kHeader = 4;
constexpr std::size_t kEntry = 8;
constexpr std::uint32_t kVersion = 2;
constexpr std::uint32_t kOwningGroup = 0x04;
constexpr std::uint32_t kMask = 0x10;

bool IsAccessList(std::string_view list)
{
    return list.size() >= kHeader && (list.size() - kHeader) % kEntry == 0 && ReadLittleEndian(list, 0, 4) == kVersion;
}

// The list with no rights for the file's owning group. Nothing when the list cannot be read.
std::optional<std::string> WithoutOwningGroupRights(std::string list)
{
    if (!IsAccessList(list))
        return std::nullopt;
    for (std::size_t at = kHeader; at < list.size(); at += kEntry) {
        if (ReadLittleEndian(list, at, 2) == kOwningGroup)
            list[at + 2] = static_cast<char>(list[at + 2] & ~07);
    }
    return list;
}

// The rights that an access list gives the file's owning group: its own entry, within the mask. Nothing when the list
// cannot be read.
std::optional<mode_t> OwningGroupRights(std::string_view list)
{
    if (!IsAccessList(list))
        return std::nullopt;
    std::optional<mode_t> group;
    mode_t mask = 07;
    for (std::size_t at = kHeader; at < list.size(); at += kEntry) {
        const std::uint32_t tag = ReadLittleEndian(list, at, 2);
        const auto rights = static_cast<mode_t>(ReadLittleEndian(list, at + 2, 2) & 07);
        if (tag == kOwningGroup)
            group = rights;
        else if (tag == kMask)
            mask = rights;
    }
    if (!group)
        return std::nullopt;
    return *group & mask;
}

// Without its list, a file's group bits are what the list's mask was.
void NarrowGroupRights(int to, std::string_view list)
{
    struct stat made {};
    const std::optional<mode_t> group = OwningGroupRights(list);
    // Where the owning group's rights cannot be told, it gets none.
    const mode_t allowed = group.value_or(0) << 3;
    if (fstat(to, &made) == 0 && (made.st_mode & 070 & ~allowed) != 0)
        fchmod(to, (made.st_mode & 07777 & ~070) | (made.st_mode & allowed));
}

} // namespace

namespace Platform {

bool CopyExtendedAttributes(const std::string& from, int to, bool keptGroup)
{
    const std::optional<std::string> names =
        ReadGrowing([&from](char* list, std::size_t size) { return listxattr(from.c_str(), list, size); });
    bool copiedAccessList = false;
    // The list holds each name with its terminating zero.
    for (std::size_t at = 0; names && at < names->size();) {
        const std::string name = names->c_str() + at;
        at += name.size() + 1;
        std::optional<std::string> value = ReadGrowing(
            [&](char* bytes, std::size_t size) { return getxattr(from.c_str(), name.c_str(), bytes, size); });
        if (value && name == kAccessList && !keptGroup)
            value = WithoutOwningGroupRights(std::move(*value));
        if (!value)
            continue;
        const bool copied = fsetxattr(to, name.c_str(), value->data(), value->size(), 0) == 0;
        if (name == kAccessList && copied)
            copiedAccessList = true;
        else if (name == kAccessList)
            NarrowGroupRights(to, *value);
    }
    if (copiedAccessList)
        return true;
    // A folder's default access list gives a new file entries of its own, which the earlier file did not have.
    return fremovexattr(to, kAccessList) == 0 || fgetxattr(to, kAccessList, nullptr, 0) < 0;
}

} // namespace Platform
