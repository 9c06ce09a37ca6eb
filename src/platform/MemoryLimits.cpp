#include "platform/MemoryLimits.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

namespace {

// Version 1 writes its "no limit" as the largest page-aligned signed value; nothing real comes near this.
constexpr std::uint64_t kVersion1NoLimit = std::uint64_t{1} << 62;

const std::uint64_t kPageBytes = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));

// Without the streams' locale and buffers.
std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(file, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    close(file);
    return content;
}

std::optional<std::uint64_t> ParseNumber(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data() + first, text.data() + text.size(), value);
    if (error != std::errc())
        return std::nullopt;
    return value;
}

// The number after `name` on the line that begins with it, in files of "name value" lines.
std::optional<std::uint64_t> FindFigure(std::string_view text, std::string_view name)
{
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        const std::string_view row = text.substr(line, end - line);
        if (row.starts_with(name) && row.size() > name.size() && (row[name.size()] == ' ' || row[name.size()] == '\t'))
            return ParseNumber(row.substr(name.size()));
        line = end + 1;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> ReadFigure(KeptFile& file, std::string_view name)
{
    const std::optional<std::string_view> text = file.Read();
    return text ? FindFigure(*text, name) : std::nullopt;
}

// A limit file holds a number or "max"; a group without the file has no limit of that kind either.
std::uint64_t ReadLimit(KeptFile& file)
{
    const std::optional<std::string_view> text = file.Read();
    const std::optional<std::uint64_t> value = text ? ParseNumber(*text) : std::nullopt;
    return value.value_or(kNoMemoryLimit);
}

std::uint64_t Headroom(std::uint64_t limit, std::uint64_t used)
{
    return limit > used ? limit - used : 0;
}

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// The mount table writes a blank, a tab, a new line and a backslash in octal.
std::string Unescape(std::string_view text)
{
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 3 < text.size()) {
            int value = 0;
            if (std::from_chars(text.data() + i + 1, text.data() + i + 4, value, 8).ptr == text.data() + i + 4) {
                plain += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        plain += text[i];
    }
    return plain;
}

struct Mount {
    std::string mRoot;  // the folder of the hierarchy that is mounted
    std::string mPoint; // where it is mounted
};

// The first mount of the hierarchy: version 2, or version 1 with the memory controller.
std::optional<Mount> FindMount(std::string_view table, int version)
{
    for (const std::string_view line : Split(table, '\n')) {
        const std::vector<std::string_view> fields = Split(line, ' ');
        const auto separator = std::find(fields.begin(), fields.end(), "-");
        if (fields.size() < 5 || separator == fields.end() || fields.end() - separator < 4)
            continue;
        const std::string_view type = separator[1];
        const std::vector<std::string_view> options = Split(separator[3], ',');
        const bool wanted = version == 2 ? type == "cgroup2"
                                         : type == "cgroup" && std::ranges::find(options, "memory") != options.end();
        if (wanted)
            return Mount{Unescape(fields[3]), Unescape(fields[4])};
    }
    return std::nullopt;
}

// The process's path in the hierarchy: "0::path" for version 2, "id:controllers:path" for version 1.
std::optional<std::string> FindGroupPath(std::string_view groups, int version)
{
    for (const std::string_view line : Split(groups, '\n')) {
        const std::size_t first = line.find(':');
        const std::size_t second = first == std::string_view::npos ? first : line.find(':', first + 1);
        if (second == std::string_view::npos)
            continue;
        const std::string_view id = line.substr(0, first);
        const std::vector<std::string_view> controllers = Split(line.substr(first + 1, second - first - 1), ',');
        const bool wanted = version == 2 ? id == "0" && controllers == std::vector<std::string_view>{""}
                                         : std::ranges::find(controllers, "memory") != controllers.end();
        if (wanted)
            return std::string(line.substr(second + 1));
    }
    return std::nullopt;
}

} // namespace

MemoryLimits::MemoryLimits(std::filesystem::path root)
    : mRoot(std::move(root)), mGroupList(mRoot / "proc/self/cgroup"), mMachineFigures(mRoot / "proc/meminfo"),
      mProcessPages(mRoot / "proc/self/statm")
{
}

MemoryLimits::Group::Group(const std::filesystem::path& folder, bool isVersion1)
    : mIsVersion1(isVersion1), mLimit(folder / (isVersion1 ? "memory.limit_in_bytes" : "memory.max")),
      mHigh(isVersion1 ? std::filesystem::path() : folder / "memory.high"),
      mUsage(folder / (isVersion1 ? "memory.usage_in_bytes" : "memory.current")), mFigures(folder / "memory.stat")
{
}

void MemoryLimits::FollowMembership() const
{
    const std::string_view groupList = mGroupList.Read().value_or("");
    if (mGroupListFound != groupList) {
        mGroupListFound = std::string(groupList);
        FindGroups(*mGroupListFound);
    }
}

void MemoryLimits::FindGroups(std::string_view groupList) const
{
    mGroups.clear();
    const std::optional<std::string> mounts = ReadFile(mRoot / "proc/self/mountinfo");
    for (const int version : {2, 1}) {
        const std::optional<std::string> path = FindGroupPath(groupList, version);
        const std::optional<Mount> mount = mounts ? FindMount(*mounts, version) : std::nullopt;
        if (!path || !mount)
            continue;

        // A mount of part of the hierarchy shows only what lies below its root; a group outside it is not to be seen.
        const std::filesystem::path group = std::filesystem::path(*path).lexically_normal();
        const std::filesystem::path below = group.lexically_relative(std::filesystem::path(mount->mRoot));
        if (below.empty() || *below.begin() == "..")
            continue;

        // Every level, also one without the controller's limit files yet: a parent may hand the controller down, and
        // its files then appear, while the process stays where it is.
        std::filesystem::path folder = mRoot / std::filesystem::path(mount->mPoint).relative_path();
        std::vector<std::filesystem::path> levels = {folder};
        for (const std::filesystem::path& name : below) {
            if (name != "." && !name.empty())
                levels.push_back(folder /= name);
        }
        for (auto level = levels.rbegin(); level != levels.rend(); ++level)
            mGroups.emplace_back(*level, version == 1);
    }
}

std::uint64_t MemoryLimits::GetAvailableBytes(const ProcessMemoryLimits& limits) const
{
    const std::scoped_lock lock(mLookLock);
    FollowMembership();
    std::uint64_t available = std::min(GetMachineAvailableBytes(), GetProcessAvailableBytes(limits));
    for (Group& group : mGroups)
        available = std::min(available, GetGroupAvailableBytes(group));
    return available;
}

// What programs can take before the system starts to end them, swap included.
std::uint64_t MemoryLimits::GetMachineAvailableBytes() const
{
    const std::optional<std::string_view> figures = mMachineFigures.Read();
    const std::optional<std::uint64_t> memoryKiB = figures ? FindFigure(*figures, "MemAvailable:") : std::nullopt;
    if (!memoryKiB)
        return kNoMemoryLimit;
    return (*memoryKiB + FindFigure(*figures, "SwapFree:").value_or(0)) * 1024;
}

std::uint64_t MemoryLimits::GetProcessAvailableBytes(const ProcessMemoryLimits& limits) const
{
    if (limits.mAddressSpaceBytes == kNoMemoryLimit && limits.mDataBytes == kNoMemoryLimit)
        return kNoMemoryLimit;
    // Far cheaper to make than the status file: the address space in use, then what is resident, shared, the text, the
    // libraries, and the private writable data with the main stack, all in pages.
    const std::optional<std::string_view> pages = mProcessPages.Read();
    if (!pages)
        return kNoMemoryLimit;
    const std::vector<std::string_view> fields = Split(*pages, ' ');
    const auto bytes = [&](std::size_t field) {
        return field < fields.size() ? ParseNumber(fields[field]).value_or(0) * kPageBytes : 0;
    };
    std::uint64_t available = kNoMemoryLimit;
    if (limits.mAddressSpaceBytes != kNoMemoryLimit)
        available = Headroom(limits.mAddressSpaceBytes, bytes(0));
    if (limits.mDataBytes != kNoMemoryLimit)
        available = std::min(available, Headroom(limits.mDataBytes, bytes(5)));
    return available;
}

// The file cache that has not been used lately is counted as the group's, but the system takes it back before it ends
// anything: without it, a group that has only read or written much would look full.
std::uint64_t MemoryLimits::GetGroupAvailableBytes(Group& group)
{
    std::uint64_t limit = 0;
    std::uint64_t used = 0;
    std::uint64_t reclaimable = 0;
    if (group.mIsVersion1) {
        limit = ReadLimit(group.mLimit);
        if (limit >= kVersion1NoLimit)
            return kNoMemoryLimit;
        used = ReadLimit(group.mUsage);
        reclaimable = ReadFigure(group.mFigures, "total_inactive_file").value_or(0);
    } else {
        // Above its high mark, the group is held back hard, which would stall a capture just as surely.
        limit = std::min(ReadLimit(group.mLimit), ReadLimit(group.mHigh));
        if (limit == kNoMemoryLimit)
            return kNoMemoryLimit;
        used = ReadLimit(group.mUsage);
        reclaimable = ReadFigure(group.mFigures, "inactive_file").value_or(0);
    }
    // A limit without a usage tells nothing.
    if (used == kNoMemoryLimit)
        return kNoMemoryLimit;
    return Headroom(limit, used - std::min(used, reclaimable));
}

} // namespace Platform
