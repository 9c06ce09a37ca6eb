#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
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
    // Finds the process's control groups once: a process rarely moves, and the mounts are long to read. A control group
    // that is set up later, or a process moved to another, is not seen.
    explicit MemoryLimits(std::filesystem::path root);

    // The bytes that the process may still take before the least generous of them refuses it, or the system ends it.
    // kNoMemoryLimit when nothing tells. Reads a few small files; any thread.
    std::uint64_t GetAvailableBytes(const ProcessMemoryLimits& limits) const;

private:
    // One level of a control group's hierarchy, whose limit binds everything below it.
    struct Group {
        std::filesystem::path mFolder;
        bool mIsVersion1 = false;
    };

    void FindGroups(int version);
    std::uint64_t GetMachineAvailableBytes() const;
    std::uint64_t GetProcessAvailableBytes(const ProcessMemoryLimits& limits) const;
    static std::uint64_t GetGroupAvailableBytes(const Group& group);

    const std::filesystem::path mRoot;
    // Innermost first, each hierarchy up to the top that the process can see.
    std::vector<Group> mGroups;
};

} // namespace Platform
