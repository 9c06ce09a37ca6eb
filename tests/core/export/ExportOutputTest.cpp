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

// Room that was set aside for a longer file is given back when the file ends early. One that is abandoned, as by a
// cancel, leaves the earlier file as it was and nothing beside it.
TEST(ExportOutputTest, AFileThatEndsEarlyHoldsNoMoreThanItsBytes)
{
    constexpr std::uint64_t kExpected = 64 << 20;
    const std::filesystem::path path = ScratchFolder() / "out";
    WriteWholeFile(path, "earlier");
    std::atomic<double> progress = 0;
    for (const bool closed : {false, true}) {
        {
            ExportOutput output(path.string(), {}, progress);
            output.ExpectSize(kExpected);
            output.Write(std::string(3 << 20, 'x'));
            output.Write("some bytes");
            if (closed)
                output.Close();
        }
        EXPECT_EQ(ReadWholeFile(path).size(), closed ? (3u << 20) + 10 : 7u);
        EXPECT_LT(HeldBytes(path), 4u << 20) << (closed ? "closed" : "abandoned");
        EXPECT_EQ(FileNamesIn(ScratchFolder()), std::vector<std::string>{"out"});
    }
}
