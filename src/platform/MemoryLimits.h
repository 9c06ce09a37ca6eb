#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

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
    // kNoMemoryLimit when nothing tells. Reads a few small files; any thread.
    //
    // A process may be moved into another control group at any time, and a limit set on any level of it, so each look
    // reads the process's list of groups and the limits of every level. The mounts are long to read, and are read again
    // only when that list has changed.
    std::uint64_t GetAvailableBytes(const ProcessMemoryLimits& limits) const;

private:
    // One level of a control group's hierarchy, whose limit binds everything below it.
    struct Group {
        std::filesystem::path mFolder;
        bool mIsVersion1 = false;
    };

    // Where the process stands for one content of its list of groups.
    struct Membership {
        std::string mGroupList; // as /proc/self/cgroup gave it
        // Innermost first, each hierarchy up to the top that the process can see.
        std::vector<Group> mGroups;
    };

    std::shared_ptr<const Membership> GetMembership() const;
    std::vector<Group> FindGroups(const std::string& groupList) const;
    std::uint64_t GetMachineAvailableBytes() const;
    std::uint64_t GetProcessAvailableBytes(const ProcessMemoryLimits& limits) const;
    static std::uint64_t GetGroupAvailableBytes(const Group& group);

    const std::filesystem::path mRoot;
    mutable std::mutex mMembershipLock;
    mutable std::shared_ptr<const Membership> mMembership;
};

} // namespace Platform
