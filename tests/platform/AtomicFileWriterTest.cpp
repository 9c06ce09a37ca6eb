#include "platform/AtomicFileWriter.h"

#include "platform/Console.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <gmock/gmock.h>
#include <sys/resource.h>

namespace fs = std::filesystem;
using testing::ElementsAre;

TEST(AtomicFileWriter, ReplacesTheFileOnlyOnCommit)
{
    const fs::path path = ScratchFolder() / "capture";
    WriteWholeFile(path, "old");
    AtomicFileWriter(path).Write(std::string(1'000'000, 'x'));
    EXPECT_EQ(ReadWholeFile(path), "old");

    AtomicFileWriter file(path);
    std::string expected;
    char fill = 'a';
    // Below, across, exactly at and beyond the size of the buffer.
    for (const std::size_t size : {0, 1, 200'000, 100'000, 262'144, 7, 9'000'000, 3}) {
        const std::string piece(size, fill++);
        file.Write(piece);
        expected += piece;
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    ASSERT_TRUE(file.Commit()) << file.GetErrorText();
    EXPECT_TRUE(ReadWholeFile(path) == expected);
    EXPECT_THAT(FileNamesIn(ScratchFolder()), ElementsAre("capture"));
}

TEST(AtomicFileWriter, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    const fs::path path = ScratchFolder() / "capture";
    WriteWholeFile(path, "old");
    Platform::IgnoreWriteSignals();
    rlimit original{};
    getrlimit(RLIMIT_FSIZE, &original);
    const rlimit small{100, original.rlim_max};
    {
        AtomicFileWriter file(path);
        file.Write(std::string(1000, 'x'));
        setrlimit(RLIMIT_FSIZE, &small);
        const bool committed = file.Commit();
        setrlimit(RLIMIT_FSIZE, &original);
        EXPECT_FALSE(committed);
        EXPECT_EQ(file.GetErrorText(), "File too large");
    }
    EXPECT_EQ(ReadWholeFile(path), "old");
    EXPECT_THAT(FileNamesIn(ScratchFolder()), ElementsAre("capture"));
}

TEST(AtomicFileWriter, RefusesTargetsThatCannotBeWritten)
{
    const std::string folder = ScratchFolder();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder + "/missing/file", "No such file or directory"},
        {folder, "Is a directory"},
        {"", "Invalid argument"},
        {folder + std::string("/cut\0short", 10), "Invalid argument"},
        {"/dev/full", "No space left on device"},
        {folder + "/protected", "Permission denied"},
    };
    WriteWholeFile(folder + "/protected", "old");
    fs::permissions(folder + "/protected", fs::perms::owner_read);
    RunWithoutPrivileges([&cases] {
        for (const auto& [path, reason] : cases) {
            AtomicFileWriter file(path);
            file.Write("new");
            EXPECT_FALSE(file.Commit()) << path;
            EXPECT_EQ(file.GetErrorText(), reason) << path;
        }
    });
}

TEST(AtomicFileWriter, KeepsLinksAndPermissions)
{
    const fs::path folder = ScratchFolder();
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    WriteWholeFile(folder / "real", "old");
    fs::permissions(folder / "real", ownerOnly);
    fs::create_symlink("real", folder / "link");

    AtomicFileWriter file(folder / "link");
    file.Write("new");
    ASSERT_TRUE(file.Commit());

    EXPECT_TRUE(fs::is_symlink(folder / "link"));
    EXPECT_EQ(ReadWholeFile(folder / "real"), "new");
    EXPECT_EQ(fs::status(folder / "real").permissions(), ownerOnly);
}
