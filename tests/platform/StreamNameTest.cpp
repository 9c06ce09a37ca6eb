#include "platform/StreamName.h"

#include "support/platform/ScratchFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace fs = std::filesystem;

// Each kind of target, reached directly, through links and through the table of open files.
TEST(StreamNameTest, OnlyWhatExistsAndIsNoRegularFileNorFolderIsAStream)
{
    const fs::path folder = ScratchFolder();
    const fs::path file = folder / "file";
    WriteWholeFile(file, "x");
    const fs::path pipe = folder / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int socketFile = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    const std::string socketPath = "socket";
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(chdir(folder.c_str()), 0);
    ASSERT_EQ(bind(socketFile, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const int openFile = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(openFile, 0);
    for (const auto& [name, target] :
         std::vector<std::pair<std::string, fs::path>>{{"link-to-file", file},
                                                       {"link-to-pipe", pipe},
                                                       {"link-to-nothing", folder / "nothing"},
                                                       {"link-to-stdout", "/dev/stdout"},
                                                       {"relative-link-to-pipe", "pipe"},
                                                       {"link-to-folder", folder}})
        fs::create_symlink(target, folder / name);

    const std::string own = "/proc/self/fd/" + std::to_string(openFile);
    const struct {
        std::string mPath;
        bool mIsStream;
    } kCases[] = {
        {folder / "nothing", false},
        {file, false},
        {folder, false},
        {folder.string() + "/", false},
        {folder / "link-to-file", false},
        {folder / "link-to-nothing", false},
        {folder / "link-to-folder", false},
        {"/proc/self", false},
        {"/proc/self/fd", false},
        {pipe, true},
        {folder / "link-to-pipe", true},
        {folder / "relative-link-to-pipe", true},
        {"relative-link-to-pipe", true},
        {folder / "socket", true},
        {"/dev/null", true},
        {ptsname(terminal), true},
        {"/dev/stdout", true},
        {"/dev/fd/2", true},
        {folder / "link-to-stdout", true},
        // A regular file that a process has open is named through the table, where no other name can be made.
        {own, true},
        {"/dev/fd/" + std::to_string(openFile), true},
    };
    for (const auto& [path, isStream] : kCases)
        EXPECT_EQ(Platform::NamesExistingStream(path), isStream) << path;

    close(openFile);
    close(terminal);
    close(socketFile);
}
