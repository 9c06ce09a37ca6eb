#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

// A memory control group below the test's own, in which the system ends a process once the group's limit is reached,
// without a refusal that the process could see. Empty where the system does not let the test make one: version 1
// needs root, version 2 a group whose controllers are handed down.
class MemoryGroup {
public:
    explicit MemoryGroup(std::uint64_t limitBytes);
    // Takes the test's own process back out first, if it is in the group.
    ~MemoryGroup();
    MemoryGroup(const MemoryGroup&) = delete;
    MemoryGroup& operator=(const MemoryGroup&) = delete;

    bool Exists() const { return !mFolder.empty(); }
    // What a process has taken stays charged where it was; the limit binds all that it takes from now on.
    bool Join(pid_t processId);
    // The test's own process, with all its threads.
    bool JoinThisProcess();
    std::uint64_t GetPeakBytes() const;

private:
    bool Write(const std::filesystem::path& file, const std::string& value) const;

    std::filesystem::path mFolder;
    bool mHoldsThisProcess = false;
};
