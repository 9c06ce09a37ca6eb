#include "platform/AtomicFileWriter.h"

#include "platform/Console.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/StopDuringFlush.h"
#include "support/platform/WithoutExtendedAttributes.h"
#include "support/platform/WithoutPrivileges.h"
#include "support/platform/WithoutUnnamedFiles.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <linux/capability.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <thread>

namespace fs = std::filesystem;
using testing::ElementsAre;

namespace {

enum class ChildOutcome { Succeeded, Failed, CannotRefuse };

// Runs `body` in a child process whose calls `refuse` filters, so that the refusal stays the test's own.
ChildOutcome RunRefused(bool (*refuse)(), const std::function<bool()>& body)
{
    constexpr int kCannotRefuse = 2;
    const pid_t child = fork();
    if (child == 0)
        _exit(!refuse() ? kCannotRefuse : body() ? 0 : 1);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return ChildOutcome::Failed;
    return WEXITSTATUS(status) == kCannotRefuse ? ChildOutcome::CannotRefuse
           : WEXITSTATUS(status) == 0           ? ChildOutcome::Succeeded
                                                : ChildOutcome::Failed;
}

} // namespace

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

namespace {

// A socket file in a folder of its own, whose path is short enough for a socket's address. The folder goes with it.
class SocketFile {
public:
    SocketFile()
    {
        std::string pattern = fs::temp_directory_path() / "vorsk-socket-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        mFolder = pattern;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = mFolder / "socket";
        path.copy(address.sun_path, sizeof(address.sun_path) - 1);
        mSocket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        bind(mSocket, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
    }
    ~SocketFile()
    {
        close(mSocket);
        fs::remove_all(mFolder);
    }
    SocketFile(const SocketFile&) = delete;
    SocketFile& operator=(const SocketFile&) = delete;

    std::string Path() const { return mFolder / "socket"; }

private:
    fs::path mFolder;
    int mSocket = -1;
};

} // namespace

TEST(AtomicFileWriter, RefusesTargetsThatCannotBeWritten)
{
    const std::string folder = ScratchFolder();
    const SocketFile socketFile;
    ASSERT_TRUE(fs::is_socket(socketFile.Path()));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {folder + "/missing/file", "No such file or directory"},
        {folder, "Is a directory"},
        {"", "Invalid argument"},
        {folder + std::string("/cut\0short", 10), "Invalid argument"},
        {"/dev/full", "No space left on device"},
        {folder + "/unread", "No program reads the pipe"},
        {socketFile.Path(), "The path is a socket, which takes no file"},
        {"/proc/self/exe", "Text file busy"},
        {folder + "/protected", "Permission denied"},
        {folder + "/link", "Permission denied by the folder \"" + fs::canonical(folder).string() +
                               "/locked\": the new file is written beside the one that it replaces, so the folder must "
                               "be writable"},
    };
    ASSERT_EQ(mkfifo((folder + "/unread").c_str(), 0666), 0);
    WriteWholeFile(folder + "/protected", "old");
    fs::permissions(folder + "/protected", fs::perms::owner_read);
    // A file that anyone may write, in a folder that nobody may.
    fs::create_directory(folder + "/locked");
    WriteWholeFile(folder + "/locked/file", "old");
    fs::permissions(folder + "/locked/file", fs::perms::all);
    fs::create_symlink("locked/file", folder + "/link");
    fs::permissions(folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                            fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec);
    // A check writes nothing and opens no pipe, so it cannot tell what only those would.
    const std::vector<std::string> streams = {"/dev/full", folder + "/unread"};
    RunWithoutPrivileges([&] {
        for (const auto& [path, reason] : cases) {
            AtomicFileWriter file(path);
            file.Write("new");
            EXPECT_FALSE(file.Commit()) << path;
            EXPECT_EQ(file.GetErrorText(), reason) << path;
            EXPECT_EQ(AtomicFileWriter::Check(path), std::ranges::count(streams, path) != 0 ? "" : reason) << path;
        }
    });
    EXPECT_EQ(ReadWholeFile(folder + "/locked/file"), "old");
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

    // A new file gets what the umask leaves of read and write for all.
    const mode_t original = umask(027);
    AtomicFileWriter created(folder / "created");
    created.Write("new");
    const bool committed = created.Commit();
    umask(original);
    ASSERT_TRUE(committed);
    EXPECT_EQ(fs::status(folder / "created").permissions(), ownerOnly | fs::perms::group_read);
}

namespace {

bool WriteTo(const std::string& path, std::string_view bytes)
{
    AtomicFileWriter file(path);
    file.Write(bytes);
    return file.Commit();
}

// Runs `write` in a child whose standard output is `output`, as a program started with its output redirected is.
pid_t StartWithOutput(int output, const std::function<bool()>& write)
{
    const pid_t child = fork();
    if (child == 0) {
        Platform::IgnoreWriteSignals();
        _exit(dup2(output, STDOUT_FILENO) == STDOUT_FILENO && write() ? 0 : 1);
    }
    return child;
}

bool HasSucceeded(pid_t child)
{
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool RunWithOutput(int output, const std::function<bool()>& write)
{
    return HasSucceeded(StartWithOutput(output, write));
}

std::string ReadToEnd(int file)
{
    std::string bytes;
    char block[65536];
    for (ssize_t size; (size = read(file, block, sizeof(block))) > 0;)
        bytes.append(block, static_cast<std::size_t>(size));
    return bytes;
}

// The same with the output the sending end of `channel`, whose other end is read meanwhile; both ends are closed
// after. The reader starts only once the child is forked: a child forked beside another thread may find a lock that
// the thread held, the allocator's say, and wait for it for ever.
bool RunWithOutputInto(const int (&channel)[2], const std::function<bool()>& write, std::string& received)
{
    const pid_t child = StartWithOutput(channel[1], write);
    std::future<std::string> reading = std::async(std::launch::async, ReadToEnd, channel[0]);
    const bool succeeded = HasSucceeded(child);
    close(channel[1]);
    received = reading.get();
    close(channel[0]);
    return succeeded;
}

} // namespace

// A path that names the program's standard output, its own open file, is written through as a stream is: a pipe or a
// socket gets every byte, and a file keeps its inode and what it held, and gets the bytes after that.
TEST(AtomicFileWriter, WritesThroughToTheProgramsOwnOutput)
{
    const fs::path folder = ScratchFolder();
    fs::create_symlink("/dev/stdout", folder / "link");
    const std::string first(1 << 20, 'a');
    const std::string second = "second\n";
    const auto writeBoth = [&](const std::string& path) {
        return [&, path] { return WriteTo(path, first) && WriteTo(path, second); };
    };

    for (const std::string& path :
         std::vector<std::string>{"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", folder / "link"}) {
        SCOPED_TRACE(path);
        for (const bool isSocket : {false, true}) {
            int channel[2];
            ASSERT_EQ(
                isSocket ? socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, channel) : pipe2(channel, O_CLOEXEC), 0);
            std::string received;
            EXPECT_TRUE(RunWithOutputInto(channel, writeBoth(path), received)) << (isSocket ? "socket" : "pipe");
            EXPECT_TRUE(received == first + second) << (isSocket ? "socket" : "pipe");
        }

        for (const int appends : {0, O_APPEND}) {
            const fs::path log = folder / "run.log";
            const int output = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | appends, 0644);
            ASSERT_GE(output, 0);
            ASSERT_EQ(write(output, "log\n", 4), 4);
            struct stat before {};
            ASSERT_EQ(fstat(output, &before), 0);
            EXPECT_TRUE(RunWithOutput(output, writeBoth(path)));
            ASSERT_EQ(write(output, "more\n", 5), 5);
            close(output);

            struct stat after {};
            ASSERT_EQ(stat(log.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_TRUE(ReadWholeFile(log) == "log\n" + first + second + "more\n") << ReadWholeFile(log).size();
            EXPECT_THAT(FileNamesIn(folder), ElementsAre("link", "run.log"));
            fs::remove(log);
        }
    }
}

// The log goes to standard output too; it waits while a file goes there, which then comes out whole.
TEST(AtomicFileWriter, TheLogWaitsWhileAFileGoesToItsStream)
{
    const std::string file(4 << 20, 'f');
    int channel[2];
    ASSERT_EQ(pipe2(channel, O_CLOEXEC), 0);
    std::string bytes;
    EXPECT_TRUE(RunWithOutputInto(
        channel,
        [&file] {
            std::atomic<bool> written = false;
            std::thread log([&written] {
                while (!written)
                    Platform::WriteToConsole(Platform::ConsoleStream::Output, "log\n", std::chrono::milliseconds(100));
            });
            const bool saved = WriteTo("/dev/stdout", file);
            written = true;
            log.join();
            return saved;
        },
        bytes));
    EXPECT_NE(bytes.find(file), std::string::npos) << "the file was cut by the log";
    EXPECT_EQ(bytes.size() % 4, 0U);
}

// A file that the program was started with open only for reading, named through its descriptor, is rewritten where it
// is. Whatever it has opened itself is closed when it starts another program, and what was given to it cannot be.
TEST(AtomicFileWriter, RewritesAFileThatTheProgramWasGivenToReadWhereItIs)
{
    const fs::path path = ScratchFolder() / "read";
    WriteWholeFile(path, "the earlier, longer content");
    const int reading = open(path.c_str(), O_RDONLY);
    ASSERT_GE(reading, 0);
    struct stat before {};
    ASSERT_EQ(fstat(reading, &before), 0);

    EXPECT_TRUE(WriteTo("/proc/self/fd/" + std::to_string(reading), "new"));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_THAT(FileNamesIn(ScratchFolder()), ElementsAre("read"));
    close(reading);
}

// The flush before the rename may take long. A cancel that comes before the rename, during the flush too, keeps the
// earlier file; one that finds a stream taking nothing ends the wait.
TEST(AtomicFileWriter, ACancelBeforeTheNewFileTakesItsPlaceKeepsTheEarlierOne)
{
    const fs::path folder = ScratchFolder();
    const fs::path path = folder / "capture";
    WriteWholeFile(path, "old");
    {
        std::stop_source stop;
        AtomicFileWriter file(path, stop.get_token());
        file.Write(std::string(1'000'000, 'x'));
        stop.request_stop();
        EXPECT_FALSE(file.Commit());
        EXPECT_TRUE(file.WasCancelled());
    }
    EXPECT_TRUE(ReadWholeFile(path) == "old");
    EXPECT_THAT(FileNamesIn(folder), ElementsAre("capture"));

    static std::stop_source sStopDuringFlush;
    const ChildOutcome outcome =
        RunRefused([] { return StopDuringFlush(sStopDuringFlush); },
                   [&] {
                       AtomicFileWriter file(path, sStopDuringFlush.get_token());
                       file.Write("new");
                       return !file.Commit() && file.WasCancelled() && sStopDuringFlush.stop_requested();
                   });
    if (outcome != ChildOutcome::CannotRefuse) {
        EXPECT_EQ(outcome, ChildOutcome::Succeeded);
        EXPECT_TRUE(ReadWholeFile(path) == "old");
        EXPECT_THAT(FileNamesIn(folder), ElementsAre("capture"));
    }

    ASSERT_EQ(mkfifo((folder / "pipe").c_str(), 0600), 0);
    const int reader = open((folder / "pipe").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    std::stop_source stop;
    stop.request_stop();
    AtomicFileWriter stream(folder / "pipe", stop.get_token());
    stream.Write(std::string(1 << 20, 'x'));
    EXPECT_FALSE(stream.Commit());
    EXPECT_TRUE(stream.WasCancelled());
    close(reader);
    if (outcome == ChildOutcome::CannotRefuse)
        GTEST_SKIP() << "the system does not let a process filter its calls, so no cancel came during the flush";
}

// Standard output a pipe of another user's, which the program cannot open afresh: the writer can only use the
// descriptor that it shares with the log and with other processes, which waits in the write, and a cancel still ends
// it.
TEST(AtomicFileWriter, ACancelEndsAWriteToAStreamThatOnlyTheSharedDescriptorReaches)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make a pipe of another user's";
    constexpr uid_t kUser = 65534;
    int channel[2];
    RunAsUser(kUser, {kUser}, [&channel] { ASSERT_EQ(pipe2(channel, O_CLOEXEC), 0); });
    constexpr int kReopened = 2;
    const pid_t child = fork();
    if (child == 0) {
        __user_cap_header_struct thisThread{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct none[_LINUX_CAPABILITY_U32S_3] = {};
        if (dup2(channel[1], STDOUT_FILENO) != STDOUT_FILENO || syscall(SYS_capset, &thisThread, none) != 0)
            _exit(1);
        if (const int reopened = open("/dev/stdout", O_WRONLY | O_CLOEXEC); reopened >= 0)
            _exit(kReopened);
        Platform::IgnoreWriteSignals();
        bool cancelled = false;
        {
            std::stop_source stop;
            const std::jthread canceller([&stop] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                stop.request_stop();
            });
            AtomicFileWriter file("/dev/stdout", stop.get_token());
            file.Write(std::string(8 << 20, 'x'));
            cancelled = !file.Commit() && file.WasCancelled();
        }
        _exit(cancelled ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    // Nobody reads the pipe. Only a fault takes this long.
    int status = 0;
    bool ended = false;
    for (int waited = 0; waited < 600 && !ended; ++waited) {
        ended = waitpid(child, &status, WNOHANG) == child;
        std::this_thread::sleep_for(std::chrono::milliseconds(ended ? 0 : 100));
    }
    if (!ended) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    close(channel[0]);
    close(channel[1]);
    ASSERT_TRUE(ended && WIFEXITED(status)) << "the write waited on after the cancel";
    if (WEXITSTATUS(status) == kReopened)
        GTEST_SKIP() << "the system let the pipe be opened afresh";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(AtomicFileWriter, AKilledWriteLeavesTheOldFileOrTheWholeNewOne)
{
    const fs::path folder = ScratchFolder();
    if (!HasUnnamedFiles(folder))
        GTEST_SKIP() << "the file system has no unnamed files";
    const fs::path path = folder / "capture";
    const std::string piece(1 << 20, 'n');
    constexpr int kPieces = 16;
    const std::string whole = [&piece] {
        std::string bytes;
        for (int i = 0; i < kPieces; ++i)
            bytes += piece;
        return bytes;
    }();

    // The child writes so many pieces, or all of them and commits, says so, and waits to be killed.
    for (const int pieces : {0, 1, kPieces, kPieces + 1}) {
        WriteWholeFile(path, "old");
        int channel[2];
        ASSERT_EQ(pipe(channel), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            AtomicFileWriter file(path);
            for (int i = 0; i < std::min(pieces, kPieces); ++i)
                file.Write(piece);
            if (pieces > kPieces && !file.Commit())
                _exit(1);
            (void)!write(channel[1], "r", 1);
            for (;;)
                pause();
        }
        close(channel[1]);
        char report = 0;
        const bool reported = read(channel[0], &report, 1) == 1;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        close(channel[0]);
        ASSERT_TRUE(reported) << "the child failed after " << pieces << " pieces";

        const std::string content = ReadWholeFile(path);
        EXPECT_TRUE(content == (pieces > kPieces ? whole : "old")) << content.size() << " bytes after " << pieces;
        EXPECT_THAT(FileNamesIn(folder), ElementsAre("capture")) << "killed after " << pieces << " pieces";
    }
}

TEST(AtomicFileWriter, WritesANamedFileBesideWhereUnnamedOnesAreRefused)
{
    const fs::path folder = ScratchFolder();
    const fs::perms ownerOnly = fs::perms::owner_read | fs::perms::owner_write;
    WriteWholeFile(folder / "replaced", "old");
    fs::permissions(folder / "replaced", ownerOnly);

    const ChildOutcome outcome = RunRefused(RefuseUnnamedFiles, [&] {
        umask(027);
        AtomicFileWriter replaced(folder / "replaced");
        AtomicFileWriter created(folder / "created");
        replaced.Write("new");
        created.Write("new");
        // Each has a hidden name while it is written.
        const bool hidden = FileNamesIn(folder).size() == 3;
        return replaced.Commit() && created.Commit() && hidden;
    });
    if (outcome == ChildOutcome::CannotRefuse)
        GTEST_SKIP() << "the system does not let a process filter its calls";
    ASSERT_EQ(outcome, ChildOutcome::Succeeded);

    EXPECT_THAT(FileNamesIn(folder), ElementsAre("created", "replaced"));
    EXPECT_EQ(ReadWholeFile(folder / "replaced"), "new");
    EXPECT_EQ(ReadWholeFile(folder / "created"), "new");
    EXPECT_EQ(fs::status(folder / "replaced").permissions(), ownerOnly);
    EXPECT_EQ(fs::status(folder / "created").permissions(), ownerOnly | fs::perms::group_read);
}

// A group that the new file cannot keep loses its rights rather than hand them to another group. A folder that lets
// only a file's owner replace it says so before anything is written.
TEST(AtomicFileWriter, AReplacedFileKeepsWhatOwnerAndGroupTheSystemAllows)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can write as other users";
    constexpr uid_t kRoot = 0;
    constexpr uid_t kUser = 65534;
    constexpr gid_t kUsersGroup = 65534;
    constexpr gid_t kSharedGroup = 100;
    constexpr gid_t kOtherGroup = 4;
    constexpr mode_t kOpenFolder = 0777;
    constexpr mode_t kStickyFolder = 01777;
    constexpr mode_t kGroupFolder = 02777;
    const std::string kSticky = std::generic_category().message(EPERM) + "|, which lets only a file's owner replace it";
    const std::string kPlanted = std::generic_category().message(EACCES) +
                                 "|, which anybody may write: a file there is written only if it is yours or the "
                                 "folder owner's";
    struct File {
        uid_t mOwner;
        gid_t mGroup;
        mode_t mMode;
    };
    struct Case {
        const char* mName;
        uid_t mWriter;
        mode_t mFolderMode;
        File mEarlier;
        File mKept;
        // The message of a refusal, with a bar where the folder's name goes.
        std::string mRefusal = {};
    };
    const Case cases[] = {
        {"root over a user's", kRoot, kOpenFolder, {kUser, kUsersGroup, 0640}, {kUser, kUsersGroup, 0640}},
        {"user over own, shared group", kUser, kOpenFolder, {kUser, kSharedGroup, 0640}, {kUser, kSharedGroup, 0640}},
        {"user over root's, shared", kUser, kOpenFolder, {kRoot, kSharedGroup, 0664}, {kUser, kSharedGroup, 0664}},
        {"user over own, other group", kUser, kOpenFolder, {kUser, kRoot, 0600}, {kUser, kUsersGroup, 0600}},
        {"user over own, other reads", kUser, kOpenFolder, {kUser, kOtherGroup, 0640}, {kUser, kUsersGroup, 0600}},
        {"the same, folder gives group", kUser, kGroupFolder, {kUser, kOtherGroup, 0664}, {kUser, kSharedGroup, 0604}},
        {"user over root's, sticky folder", kUser, kStickyFolder, {kRoot, kRoot, 0666}, {kRoot, kRoot, 0666}, kSticky},
        {"user over own, sticky folder", kUser, kStickyFolder, {kUser, kUsersGroup, 0644}, {kUser, kUsersGroup, 0644}},
        {"root over a user's, sticky",
         kRoot,
         kStickyFolder,
         {kUser, kUsersGroup, 0644},
         {kUser, kUsersGroup, 0644},
         kPlanted},
        {"root over a user's, sticky folder that others may not write",
         kRoot,
         kStickyFolder & ~S_IWOTH,
         {kUser, kUsersGroup, 0644},
         {kUser, kUsersGroup, 0644}},
    };

    // The private home is closed to other users.
    std::string pattern = fs::temp_directory_path() / "vorsk-owners-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path top = pattern;
    fs::permissions(top, fs::perms::all);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.mName);
        const fs::path folder = top / "folder";
        fs::create_directory(folder);
        ASSERT_EQ(chown(folder.c_str(), kRoot, kSharedGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), test.mFolderMode), 0);
        const fs::path path = folder / "saved";
        WriteWholeFile(path, "old");
        ASSERT_EQ(chown(path.c_str(), test.mEarlier.mOwner, test.mEarlier.mGroup), 0);
        ASSERT_EQ(chmod(path.c_str(), test.mEarlier.mMode), 0);

        const bool refused = !test.mRefusal.empty();
        const auto save = [&] {
            AtomicFileWriter file(path);
            EXPECT_EQ(file.HasFailed(), refused) << "refused only once written";
            file.Write("new");
            EXPECT_NE(file.Commit(), refused) << file.GetErrorText();
            const std::size_t bar = test.mRefusal.find('|');
            EXPECT_EQ(file.GetErrorText(), refused ? test.mRefusal.substr(0, bar) + " by the folder \"" +
                                                         fs::canonical(folder).string() + '"' +
                                                         test.mRefusal.substr(bar + 1)
                                                   : "");
        };
        if (test.mWriter == kRoot)
            save();
        else
            RunAsUser(test.mWriter, {kUsersGroup, kSharedGroup}, save);

        struct stat saved {};
        ASSERT_EQ(stat(path.c_str(), &saved), 0);
        EXPECT_EQ(ReadWholeFile(path), refused ? "old" : "new");
        EXPECT_EQ(saved.st_uid, test.mKept.mOwner);
        EXPECT_EQ(saved.st_gid, test.mKept.mGroup);
        EXPECT_EQ(saved.st_mode & 07777, test.mKept.mMode);
        EXPECT_THAT(FileNamesIn(folder), ElementsAre("saved"));
        fs::remove_all(folder);
    }
    fs::remove(top);
}

// The system takes a path of up to 4,095 bytes, which the hidden name beside a short target's name would pass.
TEST(AtomicFileWriter, TakesAPathAsLongAsTheSystemTakes)
{
    constexpr std::size_t kLength = 4090;
    const std::string name = "save";
    fs::path folder = ScratchFolder();
    while (folder.native().size() + 1 + 255 + 1 + name.size() < kLength)
        folder /= std::string(255, 'f');
    folder /= std::string(kLength - folder.native().size() - 2 - name.size(), 'f');
    fs::create_directories(folder);
    const fs::path path = folder / name;
    ASSERT_EQ(path.native().size(), kLength);

    for (const std::string content : {"new", "newer"}) {
        AtomicFileWriter file(path);
        file.Write(content);
        ASSERT_TRUE(file.Commit()) << file.GetErrorText();
        EXPECT_EQ(ReadWholeFile(path), content);
        EXPECT_THAT(FileNamesIn(folder), ElementsAre(name));
    }
}

namespace {

// An access list as the system stores it: a version, then a tag, the rights and an id for each entry.
std::string AccessList(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    const auto append = [](std::string& bytes, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>(value >> (8 * i) & 0xFF);
    };
    std::string bytes;
    append(bytes, 2, 4);
    for (const auto& [tag, rights, id] : entries) {
        append(bytes, tag, 2);
        append(bytes, rights, 2);
        append(bytes, id, 4);
    }
    return bytes;
}

std::optional<std::string> Attribute(const fs::path& path, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t size = getxattr(path.c_str(), name, value.data(), value.size());
    if (size < 0)
        return std::nullopt;
    value.resize(static_cast<std::size_t>(size));
    return value;
}

} // namespace

// Where the system refuses the list, the owning group keeps its own read and does not gain the write that the list's
// mask gave the user daemon.
TEST(AtomicFileWriter, AReplacedFileKeepsItsExtendedAttributesAndItsAccessList)
{
    constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
    constexpr std::uint32_t kDaemon = 1;
    const std::string list = AccessList({{0x01, 6, kAnyone},   // the owner: read and write
                                         {0x02, 6, kDaemon},   // daemon: read and write
                                         {0x04, 4, kAnyone},   // the owning group: read
                                         {0x10, 6, kAnyone},   // the mask: read and write
                                         {0x20, 4, kAnyone}}); // others: read
    const fs::path path = ScratchFolder() / "saved";
    WriteWholeFile(path, "old");
    if (setxattr(path.c_str(), "user.x", "kept", 4, 0) != 0 ||
        setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no extended attributes or access lists";
    const std::optional<std::string> storedList = Attribute(path, "system.posix_acl_access");
    ASSERT_TRUE(storedList);
    ASSERT_EQ(fs::status(path).permissions(), fs::perms(0664));

    {
        AtomicFileWriter file(path);
        file.Write("new");
        ASSERT_TRUE(file.Commit()) << file.GetErrorText();
    }
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(Attribute(path, "user.x"), "kept");
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), storedList);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0664));

    const ChildOutcome outcome = RunRefused(RefuseExtendedAttributes, [&] {
        AtomicFileWriter file(path);
        file.Write("newer");
        return file.Commit();
    });
    if (outcome == ChildOutcome::CannotRefuse)
        GTEST_SKIP() << "the system does not let a process filter its calls";
    ASSERT_EQ(outcome, ChildOutcome::Succeeded);
    EXPECT_EQ(ReadWholeFile(path), "newer");
    EXPECT_EQ(Attribute(path, "user.x"), std::nullopt);
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0644));
}

// A folder's default access list is for new files. A file that replaces one gives nobody more than the earlier one,
// which `cp` over it would keep, gave.
TEST(AtomicFileWriter, AFoldersDefaultAccessListGivesAReplacedFileNothing)
{
    constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
    constexpr std::uint32_t kDaemon = 1;
    const std::string kDefault = AccessList({{0x01, 7, kAnyone},
                                             {0x02, 7, kDaemon}, // daemon: everything
                                             {0x04, 5, kAnyone},
                                             {0x10, 7, kAnyone},
                                             {0x20, 0, kAnyone}});
    const std::string kOwn = AccessList({{0x01, 6, kAnyone}, {0x04, 4, kAnyone}, {0x20, 0, kAnyone}});
    const fs::path folder = ScratchFolder() / "shared";
    fs::create_directory(folder);
    if (setxattr(folder.c_str(), "system.posix_acl_default", kDefault.data(), kDefault.size(), 0) != 0)
        GTEST_SKIP() << "the file system takes no access lists";
    const struct {
        const char* mName;
        std::optional<std::string> mEarlierList;
    } cases[] = {{"without a list", std::nullopt}, {"with a list of its own", kOwn}};
    for (const auto& [name, earlierList] : cases) {
        SCOPED_TRACE(name);
        const fs::path path = folder / "saved";
        WriteWholeFile(path, "old");
        ASSERT_EQ(removexattr(path.c_str(), "system.posix_acl_access"), 0) << "no list came from the folder";
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        if (earlierList) {
            ASSERT_EQ(setxattr(path.c_str(), "system.posix_acl_access", earlierList->data(), earlierList->size(), 0),
                      0);
        }
        const std::optional<std::string> before = Attribute(path, "system.posix_acl_access");

        AtomicFileWriter file(path);
        file.Write("new");
        ASSERT_TRUE(file.Commit()) << file.GetErrorText();
        EXPECT_EQ(ReadWholeFile(path), "new");
        EXPECT_EQ(Attribute(path, "system.posix_acl_access"), before);
        EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640));
        fs::remove(path);
    }
    // A new file gets the folder's list, as the folder's owner asked.
    AtomicFileWriter created(folder / "created");
    created.Write("new");
    ASSERT_TRUE(created.Commit());
    EXPECT_NE(Attribute(folder / "created", "system.posix_acl_access"), std::nullopt);
}

// A group that the new file could not keep gets nothing from the access list either, while the users and groups that
// the list names keep what it gave them.
TEST(AtomicFileWriter, AnAccessListGivesAGroupThatWasNotKeptNothing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can write as other users";
    constexpr uid_t kUser = 65534;
    constexpr gid_t kUsersGroup = 65534;
    constexpr gid_t kOtherGroup = 4;
    constexpr std::uint32_t kAnyone = 0xFFFFFFFF;
    constexpr std::uint32_t kDaemon = 1;
    const auto giving = [](std::uint32_t owningGroupRights) {
        return AccessList({{0x01, 6, kAnyone},
                           {0x02, 6, kDaemon},
                           {0x04, owningGroupRights, kAnyone},
                           {0x10, 6, kAnyone},
                           {0x20, 0, kAnyone}});
    };
    // The private home is closed to other users.
    std::string pattern = fs::temp_directory_path() / "vorsk-list-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path folder = pattern;
    fs::permissions(folder, fs::perms::all);
    const fs::path path = folder / "saved";
    const fs::path expected = folder / "expected";
    WriteWholeFile(path, "old");
    WriteWholeFile(expected, "");
    ASSERT_EQ(chown(path.c_str(), kUser, kOtherGroup), 0);
    const std::string list = giving(4);
    const std::string listWithoutTheGroup = giving(0);
    if (setxattr(path.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0 ||
        setxattr(expected.c_str(), "system.posix_acl_access", listWithoutTheGroup.data(), listWithoutTheGroup.size(),
                 0) != 0) {
        fs::remove_all(folder);
        GTEST_SKIP() << "the file system takes no access lists";
    }

    RunAsUser(kUser, {kUsersGroup}, [&path] {
        AtomicFileWriter file(path);
        file.Write("new");
        EXPECT_TRUE(file.Commit()) << file.GetErrorText();
    });
    struct stat saved {};
    ASSERT_EQ(stat(path.c_str(), &saved), 0);
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(saved.st_gid, kUsersGroup);
    EXPECT_EQ(Attribute(path, "system.posix_acl_access"), Attribute(expected, "system.posix_acl_access"));
    fs::remove_all(folder);
}
