#include "platform/KeptFile.h"

#include "support/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

using Platform::KeptFile;

std::optional<std::string> ReadKept(KeptFile& file)
{
    const std::optional<std::string_view> content = file.Read();
    return content ? std::optional<std::string>(*content) : std::nullopt;
}

// Each change between two reads of a file that has been read once, and what the next read gives.
TEST(KeptFile, EachReadGivesWhatThePathNamesNow)
{
    const std::filesystem::path path = ScratchFolder() / "limit";
    const std::filesystem::path other = ScratchFolder() / "other";
    const std::string longer(10'000, '7');
    struct Change {
        const char* mWhat;
        std::function<void()> mApply;
        std::optional<std::string> mExpected;
    };
    const Change changes[] = {
        {"written again in place", [&] { WriteWholeFile(path, "2048\n"); }, "2048\n"},
        {"replaced by a rename",
         [&] {
             WriteWholeFile(other, "max\n");
             std::filesystem::rename(other, path);
         },
         "max\n"},
        {"longer than a read's first buffer", [&] { WriteWholeFile(path, longer); }, longer},
        {"cut short", [&] { WriteWholeFile(path, "1"); }, "1"},
        {"removed", [&] { std::filesystem::remove(path); }, std::nullopt},
        {"made again", [&] { WriteWholeFile(path, "512\n"); }, "512\n"},
    };
    WriteWholeFile(path, "1024\n");
    KeptFile file(path);
    EXPECT_EQ(ReadKept(file), "1024\n");
    for (const Change& change : changes) {
        change.mApply();
        EXPECT_EQ(ReadKept(file), change.mExpected) << change.mWhat;
        EXPECT_EQ(ReadKept(file), change.mExpected) << change.mWhat << ", read twice";
    }
}

} // namespace
