// What the real program's saves and exports do with paths that lead elsewhere than to a plain file of the user's: its
// own descriptors, another process's open file, a folder's default access list, and what another user has planted in
// a folder that anybody may write.

#include "foundation/settings/Settings.h"
#include "support/end_to_end/AutomationClient.h"
#include "support/end_to_end/RunningProgram.h"
#include "support/platform/Eventually.h"
#include "support/platform/ScratchFolder.h"

#include <gmock/gmock.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stop_token>
#include <thread>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

constexpr const char* kAccessList = "system.posix_acl_access";

// The descriptors that the program opened itself: all but its standard streams, and all of them closed when it starts
// another program.
std::vector<int> OwnDescriptors(const RunningProgram& program)
{
    std::vector<int> own;
    const std::string folder = "/proc/" + std::to_string(program.GetProcessId());
    for (const auto& link : fs::directory_iterator(folder + "/fd")) {
        const int descriptor = std::stoi(link.path().filename());
        std::ifstream info(folder + "/fdinfo/" + std::to_string(descriptor));
        for (std::string word; info >> word;) {
            if (word == "flags:") {
                std::string flags;
                info >> flags;
                if (descriptor > STDERR_FILENO && (std::stoul(flags, nullptr, 8) & O_CLOEXEC) != 0)
                    own.push_back(descriptor);
            }
        }
    }
    return own;
}

std::optional<std::string> AccessListOf(const fs::path& path)
{
    std::string value(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), kAccessList, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

ino_t InodeOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A folder in the shared temporary folder, which other users can reach.
class SharedFolder {
public:
    explicit SharedFolder(mode_t mode)
    {
        std::string pattern = fs::temp_directory_path() / "vorsk-shared-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("no shared folder");
        mPath = pattern;
        chmod(mPath.c_str(), mode);
    }
    ~SharedFolder() { fs::remove_all(mPath); }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    const fs::path& Path() const { return mPath; }

private:
    fs::path mPath;
};

class SaveTargets : public testing::Test {
protected:
    // Before the program starts, which reads them once.
    static bool SaveAnalyzers()
    {
        Settings::GetInstance().SetSavedAnalyzers(
            {{.mPluginName = "Async Serial", .mSettingsText = "data=0@1;rate=115200;", .mClientName = ""}});
        return true;
    }

    const bool mAnalyzersSaved = SaveAnalyzers();
    RunningProgram mProgram;
    AutomationClient mClient{mProgram.GetPort()};
    const fs::path mFolder = ScratchFolder();

    void Capture()
    {
        ASSERT_EQ(mClient.Ask("SET_CAPTURE_SECONDS,0.1"), "ACK");
        ASSERT_EQ(mClient.Ask("CAPTURE"), "ACK");
    }
};

} // namespace

// Its signal pipe, its database, its sockets and event descriptors take nothing: each save is refused at once, and the
// program goes on answering.
TEST_F(SaveTargets, TheProgramsOwnDescriptorsAreRefused)
{
    Capture();
    const std::vector<int> own = OwnDescriptors(mProgram);
    ASSERT_GE(own.size(), 3U);
    for (const int descriptor : own) {
        for (const std::string folder : {"/proc/self/fd/", "/dev/fd/"}) {
            SCOPED_TRACE(folder + std::to_string(descriptor));
            EXPECT_EQ(mClient.Ask("SAVE_TO_FILE," + folder + std::to_string(descriptor)), "NAK");
        }
    }
    EXPECT_THAT(mClient.Ask("GET_NUM_SAMPLES"), testing::EndsWith("ACK"));
    // Nothing reached the database.
    EXPECT_EQ(mClient.Ask("SAVE_TO_FILE," + (mFolder / "saved.vorskdata").string()), "ACK");
}

// Named through the table of another process's open files, a file is replaced where it is named, whole, as any file
// is; the process keeps the earlier one.
TEST_F(SaveTargets, AFileThatAnotherProcessHasOpenIsReplacedWhole)
{
    Capture();
    const fs::path plain = mFolder / "plain.vorskdata";
    ASSERT_EQ(mClient.Ask("SAVE_TO_FILE," + plain.string()), "ACK");
    const fs::path theirs = mFolder / "theirs.vorskdata";
    WriteWholeFile(theirs, std::string(1 << 20, 'o'));
    const int held = open(theirs.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    const ino_t before = InodeOf(theirs);

    const std::string path = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(held);
    EXPECT_EQ(mClient.Ask("SAVE_TO_FILE," + path), "ACK");
    EXPECT_NE(InodeOf(theirs), before);
    EXPECT_TRUE(ReadWholeFile(theirs) == ReadWholeFile(plain));
    char first = 0;
    EXPECT_EQ(pread(held, &first, 1, 0), 1);
    EXPECT_EQ(first, 'o');
    close(held);
}

// `cp` over a file keeps what the file gave, and so do the saves and exports: a folder's default access list is for
// new files, and gives a replaced one nothing.
TEST_F(SaveTargets, AFoldersDefaultAccessListGivesAReplacedFileNothing)
{
    // user::rwx, user daemon:rwx, group::r-x, mask::rwx, other::---
    const std::string list("\x02\0\0\0"
                           "\x01\0\x07\0\xff\xff\xff\xff"
                           "\x02\0\x07\0\x01\0\0\0"
                           "\x04\0\x05\0\xff\xff\xff\xff"
                           "\x10\0\x07\0\xff\xff\xff\xff"
                           "\x20\0\0\0\xff\xff\xff\xff",
                           44);
    const fs::path folder = mFolder / "shared";
    fs::create_directory(folder);
    if (setxattr(folder.c_str(), "system.posix_acl_default", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no access lists";
    Capture();

    const struct {
        const char* mName;
        std::string mCommand;
    } cases[] = {
        {"saved.vorskdata", "SAVE_TO_FILE,"},
        {"samples.mat", "EXPORT_ALL_MATLAB,"},
        {"frames.csv", "EXPORT_ANALYZER,1,"},
    };
    for (const auto& [name, command] : cases) {
        SCOPED_TRACE(command);
        const fs::path path = folder / name;
        WriteWholeFile(path, "old");
        ASSERT_EQ(removexattr(path.c_str(), kAccessList), 0) << "the folder gave the earlier file no list";
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);

        EXPECT_EQ(mClient.Ask(command + path.string()), "ACK");
        EXPECT_NE(ReadWholeFile(path), "old");
        EXPECT_EQ(AccessListOf(path), std::nullopt);
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
    }
}

// Another user's link in a sticky folder that anybody may write, which leads to a private file of the user's, is not
// followed; another user's named pipe there gets nothing. Links and pipes of the user's own are written as ever.
TEST_F(SaveTargets, WhatAnotherUserPlantsInAFolderThatAnybodyMayWriteIsRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users";
    constexpr uid_t kAnotherUser = 65534;
    Capture();
    const SharedFolder sticky(01777);
    const fs::path secret = mFolder / "secret";
    WriteWholeFile(secret, "private");
    fs::permissions(secret, fs::perms::owner_read | fs::perms::owner_write);
    // Named as the export would name it, so that nothing is added to the name.
    const fs::path pipe = sticky.Path() / "pipe.mat";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0666), 0);
    std::atomic<std::size_t> received = 0;
    std::atomic<bool> reads = false;
    std::jthread reader([&](std::stop_token stop) {
        const int end = open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        reads = end >= 0;
        char block[65536];
        while (!stop.stop_requested()) {
            pollfd ready{end, POLLIN, 0};
            if (poll(&ready, 1, 10) > 0) {
                const ssize_t size = read(end, block, sizeof(block));
                received += size > 0 ? static_cast<std::size_t>(size) : 0;
            }
        }
        close(end);
    });
    ASSERT_TRUE(Eventually([&] { return reads.load(); }));

    for (const uid_t owner : {kAnotherUser, geteuid()}) {
        const bool planted = owner != geteuid();
        SCOPED_TRACE(planted ? "another user's" : "the user's own");
        const fs::path link = sticky.Path() / "link";
        fs::create_symlink(secret, link);
        ASSERT_EQ(lchown(link.c_str(), owner, owner), 0);
        ASSERT_EQ(lchown(pipe.c_str(), owner, owner), 0);

        EXPECT_EQ(mClient.Ask("SAVE_TO_FILE," + link.string()), planted ? "NAK" : "ACK");
        EXPECT_EQ(ReadWholeFile(secret) == "private", planted);
        EXPECT_TRUE(fs::is_symlink(link));
        received = 0;
        EXPECT_EQ(mClient.Ask("EXPORT_ALL_MATLAB," + pipe.string()), planted ? "NAK" : "ACK");
        if (planted)
            EXPECT_EQ(received, 0U);
        else
            EXPECT_TRUE(Eventually([&] { return received > 0; }));
        fs::remove(link);
    }
}
