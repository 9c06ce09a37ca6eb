#pragma once

#include "platform/KeptFile.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

inline constexpr std::uint64_t kNoMemoryLimit = std::numeric_limits<std::uint64_t>::max();

// What the process's resource limits allow it; kNoMemoryLimit for none.
struct ProcessMemoryLimits {
    std::uint64_t mAddressSpaceBytes = kNoMemoryLimit; // RLIMIT_AS, against the addresses mapped
    std::uint64_t mDataBytes = kNoMemoryLimit;         // RLIMIT_DATA, against the private writable data
};

// Whatever binds the memory of this process: the machine, its memory control groups, its resource limits. A container
// or a systemd slice reports the host's memory as available, and its limit is reached long before; so is an address
// space limit of the process, which no machine figure shows. The system's files are read under `root`, which is "/"
// but for a test that lays out its own copies of them.
class MemoryLimits {
public:
    explicit MemoryLimits(std::filesystem::path root);

    // The bytes that the process may still take before the least generous of them refuses it, or the system ends it.
    // kNoMemoryLimit when nothing tells. Reads a few small files; any thread, one look at a time.
    //
    // A process may be moved into another control group at any time, and a limit set on any level of it, so each look
    // reads the process's list of groups and the limits of every level. The files stay open between looks, since
    // opening one takes longer than reading it. The mounts are long to read, and are read again only when that list
    // has changed.
    std::uint64_t GetAvailableBytes(const ProcessMemoryLimits& limits) const;

private:
    // One level of a control group's hierarchy, whose limit binds everything below it.
    struct Group {
        Group(const std::filesystem::path& folder, bool isVersion1);

        bool mIsVersion1 = false;
        // Version 1: the limit, the usage and the figures; version 2: the limit, the high mark, the usage and the
        // figures.
        KeptFile mLimit;
        KeptFile mHigh;
        KeptFile mUsage;
        KeptFile mFigures;
    };

    // Rebuilds mGroups when the process's list of groups is not the one that they were found for.
    void FollowMembership() const;
    void FindGroups(std::string_view groupList) const;
    std::uint64_t GetMachineAvailableBytes() const;
    std::uint64_t GetProcessAvailableBytes(const ProcessMemoryLimits& limits) const;
    static std::uint64_t GetGroupAvailableBytes(Group& group);

    const std::filesystem::path mRoot;
    mutable std::mutex mLookLock; // Guards everything below: a look reads into the files' buffers.
    mutable KeptFile mGroupList;
    mutable KeptFile mMachineFigures;
    mutable KeptFile mProcessPages;
    mutable std::optional<std::string> mGroupListFound; // as /proc/self/cgroup gave it when mGroups were found
    // Innermost first, each hierarchy up to the top that the process can see.
    mutable std::deque<Group> mGroups;
};

} // namespace Platform
