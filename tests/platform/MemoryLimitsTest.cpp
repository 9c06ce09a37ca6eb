#include "platform/MemoryLimits.h"
#include "platform/SystemMemory.h"

#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Platform::kNoMemoryLimit;
using Platform::MemoryLimits;
using Platform::ProcessMemoryLimits;

constexpr std::uint64_t kMiB = 1 << 20;

// The hierarchies of a machine with a unified hierarchy, and of an older one with the memory controller in a
// hierarchy of its own beside it.
constexpr auto kUnifiedMounts = "30 25 0:26 / /sys/fs/cgroup rw,nosuid - cgroup2 cgroup2 rw,nsdelegate\n";
constexpr auto kSplitMounts = "36 27 0:32 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
                              "37 36 0:33 / /sys/fs/cgroup/cpu rw,relatime - cgroup cgroup rw,cpu\n"
                              "40 36 0:36 / /sys/fs/cgroup/memory rw,relatime - cgroup cgroup rw,memory\n"
                              "46 36 0:42 / /sys/fs/cgroup/unified rw,relatime - cgroup2 cgroup2 rw\n";
constexpr auto kUserSlice = "/sys/fs/cgroup/user.slice/user-1000.slice/app.scope/";
constexpr auto kUserGroups = "0::/user.slice/user-1000.slice/app.scope\n";
constexpr auto kVersion1Group = "/sys/fs/cgroup/memory/jobs/run7/";

struct Case {
    const char* mWhat;
    std::string mGroups;                       // /proc/self/cgroup
    std::string mMounts;                       // /proc/self/mountinfo
    std::map<std::string, std::string> mFiles; // below the root, beside the two above
    ProcessMemoryLimits mLimits;
    std::uint64_t mExpected;
};

std::string MiB(std::uint64_t count)
{
    return std::to_string(count * kMiB) + '\n';
}

std::string MemInfo(std::uint64_t availableMiB, std::uint64_t swapFreeMiB)
{
    return "MemTotal:       16318340 kB\nMemFree:          912312 kB\nMemAvailable:   " +
           std::to_string(availableMiB * 1024) +
           " kB\nSwapTotal:       2097148 kB\nSwapFree:        " + std::to_string(swapFreeMiB * 1024) + " kB\n";
}

// The address space and the private data in use.
std::string Statm(std::uint64_t sizeMiB, std::uint64_t dataMiB)
{
    const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
    return std::to_string(sizeMiB * kMiB / page) + " 1000 500 40 0 " + std::to_string(dataMiB * kMiB / page) + " 0\n";
}

std::uint64_t AvailableUnder(const Case& example)
{
    const std::filesystem::path root = ScratchFolder() / example.mWhat;
    std::map<std::string, std::string> files = example.mFiles;
    files.emplace("proc/meminfo", MemInfo(64 * 1024, 0));
    files["proc/self/cgroup"] = example.mGroups;
    files["proc/self/mountinfo"] = example.mMounts;
    for (const auto& [name, content] : files) {
        const std::filesystem::path file = root / std::filesystem::path(name).relative_path();
        std::filesystem::create_directories(file.parent_path());
        WriteWholeFile(file, content);
    }
    return MemoryLimits(root).GetAvailableBytes(example.mLimits);
}

TEST(MemoryLimits, TheLeastThatAnyLimitLeavesIsAvailable)
{
    const std::string user = kUserSlice;
    const std::string job = kVersion1Group;
    const Case cases[] = {
        {"machine, swap counted", "0::/\n", kUnifiedMounts, {{"proc/meminfo", MemInfo(3000, 500)}}, {}, 3500 * kMiB},
        {"machine that does not tell", "", "", {{"proc/meminfo", "MemTotal: 1 kB\n"}}, {}, kNoMemoryLimit},
        {"own group's maximum, unused file cache taken back",
         kUserGroups,
         kUnifiedMounts,
         {{user + "memory.max", MiB(1024)},
          {user + "memory.high", "max\n"},
          {user + "memory.current", MiB(900)},
          {user + "memory.stat", "anon 1000\nfile 300\nactive_file 4096\ninactive_file " + MiB(100)}},
         {},
         224 * kMiB},
        {"own group's high mark below its maximum",
         kUserGroups,
         kUnifiedMounts,
         {{user + "memory.max", MiB(2048)}, {user + "memory.high", MiB(1024)}, {user + "memory.current", MiB(700)}},
         {},
         324 * kMiB},
        {"a parent's limit binds the groups below it",
         kUserGroups,
         kUnifiedMounts,
         {{user + "memory.max", "max\n"},
          {user + "memory.current", MiB(100)},
          {"/sys/fs/cgroup/user.slice/memory.max", MiB(4096)},
          {"/sys/fs/cgroup/user.slice/memory.current", MiB(4000)}},
         {},
         96 * kMiB},
        {"groups without limits leave the machine's figure",
         kUserGroups,
         kUnifiedMounts,
         {{user + "memory.max", "max\n"},
          {user + "memory.high", "max\n"},
          {user + "memory.current", MiB(100)},
          {"proc/meminfo", MemInfo(5000, 0)}},
         {},
         5000 * kMiB},
        {"usage beyond the limit leaves nothing",
         kUserGroups,
         kUnifiedMounts,
         {{user + "memory.max", MiB(512)}, {user + "memory.current", MiB(600)}},
         {},
         0},
        {"a container's own namespace, whose group is the mount's top",
         "0::/\n",
         kUnifiedMounts,
         {{"/sys/fs/cgroup/memory.max", MiB(2048)}, {"/sys/fs/cgroup/memory.current", MiB(48)}},
         {},
         2000 * kMiB},
        {"part of the hierarchy mounted, at a path with a blank",
         "0::/machine.slice/box 1\n",
         "30 25 0:26 /machine.slice/box\\0401 /sys/fs/my\\040groups rw - cgroup2 cgroup2 rw\n",
         {{"/sys/fs/my groups/memory.max", MiB(300)}, {"/sys/fs/my groups/memory.current", MiB(100)}},
         {},
         200 * kMiB},
        {"version 1 memory controller beside an empty unified hierarchy",
         "12:pids:/\n4:memory:/jobs/run7\n0::/\n",
         kSplitMounts,
         {{job + "memory.limit_in_bytes", MiB(1024)},
          {job + "memory.usage_in_bytes", MiB(1000)},
          {job + "memory.stat", "cache 1\ninactive_file 1\ntotal_inactive_file " + MiB(40)},
          {"/sys/fs/cgroup/memory/jobs/memory.limit_in_bytes", "9223372036854771712\n"},
          {"/sys/fs/cgroup/memory/jobs/memory.usage_in_bytes", MiB(5000)}},
         {},
         64 * kMiB},
        {"version 1 without a limit",
         "4:memory:/jobs/run7\n",
         kSplitMounts,
         {{job + "memory.limit_in_bytes", "9223372036854771712\n"},
          {job + "memory.usage_in_bytes", MiB(1000)},
          {"proc/meminfo", MemInfo(7000, 0)}},
         {},
         7000 * kMiB},
        {"address space limit against the addresses in use",
         "",
         "",
         {{"proc/self/statm", Statm(700, 300)}},
         {1024 * kMiB, kNoMemoryLimit},
         324 * kMiB},
        {"data limit against the data in use",
         "",
         "",
         {{"proc/self/statm", Statm(700, 300)}},
         {kNoMemoryLimit, 400 * kMiB},
         100 * kMiB},
        {"both limits, the tighter one binds",
         "",
         "",
         {{"proc/self/statm", Statm(700, 300)}},
         {4096 * kMiB, 350 * kMiB},
         50 * kMiB},
    };
    for (const Case& example : cases)
        EXPECT_EQ(AvailableUnder(example), example.mExpected) << example.mWhat;
}

// One change to the system's files between two looks of the same MemoryLimits, and what the second look finds. An
// empty content removes the file.
struct Change {
    std::map<std::string, std::string> mFiles;
    std::uint64_t mExpected;
};

struct Story {
    const char* mWhat;
    std::string mMounts;
    std::vector<Change> mChanges;
};

void Apply(const std::filesystem::path& root, const std::map<std::string, std::string>& files)
{
    for (const auto& [name, content] : files) {
        const std::filesystem::path file = root / std::filesystem::path(name).relative_path();
        if (content.empty()) {
            std::filesystem::remove(file);
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        WriteWholeFile(file, content);
    }
}

// A process may be moved into a group, or given a limit, at any time after its first look.
TEST(MemoryLimits, AGroupJoinedOrLimitedBetweenLooksIsHeededAtTheNext)
{
    const std::string user = kUserSlice;
    const std::string job = kVersion1Group;
    const std::string jobs = "/sys/fs/cgroup/memory/jobs/";
    const std::string machine = "proc/meminfo";
    const std::string groups = "proc/self/cgroup";
    const std::uint64_t all = 64 * 1024 * kMiB;
    const Story stories[] = {
        {"moved into a version 1 group with a limit, and out again",
         kSplitMounts,
         {{{{groups, "12:pids:/\n4:memory:/\n0::/\n"}}, all},
          {{{groups, "12:pids:/\n4:memory:/jobs/run7\n0::/\n"},
            {job + "memory.limit_in_bytes", MiB(1024)},
            {job + "memory.usage_in_bytes", MiB(424)}},
           600 * kMiB},
          {{{job + "memory.usage_in_bytes", MiB(1000)}}, 24 * kMiB},
          {{{groups, "12:pids:/\n4:memory:/\n0::/\n"}}, all}}},
        {"moved into a unified group, whose limit then changes, then the group goes",
         kUnifiedMounts,
         {{{{groups, "0::/\n"}}, all},
          {{{groups, kUserGroups}, {user + "memory.max", MiB(2048)}, {user + "memory.current", MiB(48)}}, 2000 * kMiB},
          {{{user + "memory.high", MiB(1048)}}, 1000 * kMiB},
          {{{user + "memory.max", ""}, {user + "memory.high", ""}}, all},
          {{{groups, ""}}, all}}},
        {"the controller handed down later, so that the limit files appear where the process already is",
         kUnifiedMounts,
         {{{{groups, kUserGroups}, {user + "memory.current", MiB(100)}}, all},
          {{{"/sys/fs/cgroup/user.slice/memory.max", MiB(4096)},
            {"/sys/fs/cgroup/user.slice/memory.current", MiB(3000)}},
           1096 * kMiB},
          {{{user + "memory.max", MiB(612)}}, 512 * kMiB}}},
        {"moved between two version 1 groups, the new one's parent binding",
         kSplitMounts,
         {{{{groups, "4:memory:/jobs/run7\n"},
            {job + "memory.limit_in_bytes", MiB(8192)},
            {job + "memory.usage_in_bytes", MiB(192)}},
           8000 * kMiB},
          {{{groups, "4:memory:/jobs/run8\n"},
            {jobs + "run8/memory.limit_in_bytes", "9223372036854771712\n"},
            {jobs + "run8/memory.usage_in_bytes", MiB(10)},
            {jobs + "memory.limit_in_bytes", MiB(2048)},
            {jobs + "memory.usage_in_bytes", MiB(1048)}},
           1000 * kMiB}}},
    };
    for (const Story& story : stories) {
        SCOPED_TRACE(story.mWhat);
        const std::filesystem::path root = ScratchFolder() / story.mWhat;
        Apply(root, {{machine, MemInfo(64 * 1024, 0)}, {"proc/self/mountinfo", story.mMounts}});
        const MemoryLimits limits(root);
        for (std::size_t step = 0; step < story.mChanges.size(); ++step) {
            Apply(root, story.mChanges[step].mFiles);
            EXPECT_EQ(limits.GetAvailableBytes({}), story.mChanges[step].mExpected) << "after change " << step;
        }
    }
}

// Whatever the process went through, a look finds what it would find had the process stood where it is from the start.
TEST(MemoryLimits, RandomMovesAndLimitsAreSeenAsByAFreshStart)
{
    const std::filesystem::path root = ScratchFolder() / "random";
    Apply(root,
          {{"proc/meminfo", MemInfo(64 * 1024, 0)},
           {"proc/self/mountinfo", std::string(kSplitMounts) + "47 36 0:43 / /sys/fs/cgroup/unified2 rw - cgroup2 "
                                                               "cgroup2 rw\n"}});
    // The version 2 mount that counts is the first one, "unified".
    const std::vector<std::string> paths = {"/", "/jobs", "/jobs/run7", "/jobs/run8", "/other"};
    const std::vector<std::string> limitFiles = {"memory/%/memory.limit_in_bytes", "memory/%/memory.usage_in_bytes",
                                                 "unified/%/memory.max", "unified/%/memory.high",
                                                 "unified/%/memory.current"};
    const MemoryLimits lasting(root);
    std::mt19937 random(46);
    const auto pick = [&](const auto& list) { return list[random() % list.size()]; };
    int limited = 0;
    for (int step = 0; step < 300; ++step) {
        if (random() % 3 == 0) {
            Apply(root, {{"proc/self/cgroup", "4:memory:" + pick(paths) + "\n0::" + pick(paths) + "\n"}});
        } else {
            std::string file = pick(limitFiles);
            file.replace(file.find('%'), 1, pick(paths).substr(1));
            const bool removes = random() % 4 == 0;
            Apply(root, {{"/sys/fs/cgroup/" + file, removes ? "" : MiB(1000 + random() % 3000)}});
        }
        const std::uint64_t available = lasting.GetAvailableBytes({});
        ASSERT_EQ(available, MemoryLimits(root).GetAvailableBytes({})) << "step " << step;
        limited += available < 64 * 1024 * kMiB;
    }
    EXPECT_GT(limited, 100) << "most steps are under some limit";
}

// The process's own limits are read at every look: one may be set from outside while the program runs.
TEST(MemoryLimits, TheRunningProcessHeedsItsAddressSpaceLimit)
{
    rlimit original{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &original), 0);
    const std::string status = ReadWholeFile("/proc/self/status");
    const std::uint64_t inUse = std::stoull(status.substr(status.find("VmSize:") + 7)) * 1024;
    rlimit lowered = original;
    lowered.rlim_cur = inUse + 512 * kMiB;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &lowered), 0);
    const std::uint64_t available = Platform::GetAvailableMemory();
    ASSERT_EQ(setrlimit(RLIMIT_AS, &original), 0);

    EXPECT_LE(available, 512 * kMiB);
    EXPECT_GT(available, 448 * kMiB);
    EXPECT_GT(Platform::GetAvailableMemory(), available);
}

} // namespace
