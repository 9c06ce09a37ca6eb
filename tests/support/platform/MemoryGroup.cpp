#include "support/platform/MemoryGroup.h"

#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

MemoryGroup::MemoryGroup(std::uint64_t limitBytes)
{
    std::ifstream groups("/proc/self/cgroup");
    for (std::string line; std::getline(groups, line);) {
        if (const std::size_t at = line.find(":memory:"); at != std::string::npos)
            mFolder = "/sys/fs/cgroup/memory" + line.substr(at + 8) + "/vorsk-test-" + std::to_string(getpid());
    }
    std::error_code error;
    if (mFolder.empty() || !std::filesystem::create_directory(mFolder, error) ||
        !Write(mFolder / "memory.limit_in_bytes", std::to_string(limitBytes)))
        mFolder.clear();
}

MemoryGroup::~MemoryGroup()
{
    if (mFolder.empty())
        return;
    if (mHoldsThisProcess) {
        EXPECT_TRUE(Write(mFolder.parent_path() / "cgroup.procs", std::to_string(getpid())));
    }
    // The group goes once the kernel has let go of every process that was in it.
    EXPECT_TRUE(Eventually([&] { return rmdir(mFolder.c_str()) == 0; }));
}

bool MemoryGroup::Join(pid_t processId)
{
    return Write(mFolder / "cgroup.procs", std::to_string(processId));
}

bool MemoryGroup::JoinThisProcess()
{
    mHoldsThisProcess = Join(getpid());
    return mHoldsThisProcess;
}

std::uint64_t MemoryGroup::GetPeakBytes() const
{
    return std::stoull(ReadWholeFile(mFolder / "memory.max_usage_in_bytes"));
}

bool MemoryGroup::Write(const std::filesystem::path& file, const std::string& value) const
{
    std::ofstream stream(file);
    return static_cast<bool>(stream << value << std::flush);
}
