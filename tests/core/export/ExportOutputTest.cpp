#include "core/export/ExportOutput.h"

#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace {

// The bytes that the file system holds for the file, whatever its length says.
std::uint64_t HeldBytes(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0);
    return static_cast<std::uint64_t>(status.st_blocks) * 512;
}

} // namespace

// Room that was set aside for a longer file is given back when the file ends early, cancelled or not.
TEST(ExportOutputTest, AFileThatEndsEarlyHoldsNoMoreThanItsBytes)
{
    constexpr std::uint64_t kExpected = 64 << 20;
    const std::filesystem::path path = ScratchFolder() / "out";
    std::atomic<double> progress = 0;
    for (const bool closed : {false, true}) {
        {
            ExportOutput output(path.string(), {}, progress);
            output.ExpectSize(kExpected);
            output.Write("some bytes");
            if (closed)
                output.Close();
        }
        // What an abandoned file had not yet handed on is lost with it.
        EXPECT_EQ(std::filesystem::file_size(path), closed ? 10u : 0u);
        EXPECT_LT(HeldBytes(path), 1u << 20) << (closed ? "closed" : "abandoned");
    }
}
