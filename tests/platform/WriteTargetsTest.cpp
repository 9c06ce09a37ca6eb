// Which paths a save replaces, which it writes through as a stream, and which it refuses: one table over every kind of
// target, for root and for an ordinary user.

#include "platform/AtomicFileWriter.h"

#include "platform/Console.h"
#include "support/platform/ScratchFolder.h"
#include "support/platform/WithoutPrivileges.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace fs = std::filesystem;
using testing::HasSubstr;

namespace {

constexpr uid_t kRoot = 0;
constexpr uid_t kUser = 65534;
constexpr gid_t kUsersGroup = 65534;
constexpr uid_t kOtherUser = 1;

enum class Outcome { Replaced, WrittenThrough, Refused };

// What the test holds open for a target while it is saved to, and closes after.
class Descriptors {
public:
    Descriptors() = default;
    ~Descriptors()
    {
        for (const int file : mFiles)
            close(file);
    }
    Descriptors(const Descriptors&) = delete;
    Descriptors& operator=(const Descriptors&) = delete;

    int Keep(int file)
    {
        mFiles.push_back(file);
        return file;
    }

private:
    std::vector<int> mFiles;
};

std::string ReadWhatWaits(int file)
{
    std::string bytes;
    char block[4096];
    for (ssize_t size; (size = read(file, block, sizeof(block))) > 0;)
        bytes.append(block, static_cast<std::size_t>(size));
    return bytes;
}

// A target as a case makes it: the path to save to, and what the target holds afterwards (a file's content, or what a
// stream passed on).
struct Target {
    std::string mPath;
    std::function<std::string()> mHolds;
    // For a file: its inode before the save, to tell a replaced file from one written where it is.
    std::function<ino_t()> mInode = {};
};

struct Folders {
    // Closed to other users; the tests' own.
    fs::path mPrivate;
    // Open to every user: the ordinary user's own files are made here.
    fs::path mShared;
    // Sticky, as /tmp, and root's.
    fs::path mSticky;
};

ino_t InodeOf(const fs::path& path)
{
    struct stat status {};
    return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

Target FileTarget(const fs::path& path, uid_t owner, mode_t mode = 0600)
{
    WriteWholeFile(path, "old");
    EXPECT_EQ(chown(path.c_str(), owner, owner == kRoot ? 0 : kUsersGroup), 0);
    EXPECT_EQ(chmod(path.c_str(), mode), 0);
    return {path, [path] { return ReadWholeFile(path); }, [path] { return InodeOf(path); }};
}

// A link named `link` to `file`, both made for the case, the link owned by `linkOwner`.
Target LinkTarget(const fs::path& link, const fs::path& file, uid_t fileOwner, uid_t linkOwner)
{
    Target target = FileTarget(file, fileOwner);
    fs::create_symlink(file, link);
    EXPECT_EQ(lchown(link.c_str(), linkOwner, linkOwner == kRoot ? 0 : kUsersGroup), 0);
    target.mPath = link;
    return target;
}

Target PipeTarget(Descriptors& held, const fs::path& path, uid_t owner)
{
    EXPECT_EQ(mkfifo(path.c_str(), 0666), 0);
    EXPECT_EQ(chmod(path.c_str(), 0666), 0);
    EXPECT_EQ(chown(path.c_str(), owner, owner == kRoot ? 0 : kUsersGroup), 0);
    const int reader = held.Keep(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    return {path, [reader] { return ReadWhatWaits(reader); }};
}

// A descriptor of this process's own, named through /proc/self/fd or /dev/fd. One that the process was given at its
// start lacks FD_CLOEXEC, which every descriptor that it opens itself has.
Target OwnPipeTarget(Descriptors& held, const std::string& folder, bool given)
{
    int ends[2];
    EXPECT_EQ(pipe2(ends, O_NONBLOCK | (given ? 0 : O_CLOEXEC)), 0);
    held.Keep(ends[0]);
    held.Keep(ends[1]);
    return {folder + std::to_string(ends[1]), [reader = ends[0]] { return ReadWhatWaits(reader); }};
}

// Another process, which holds `file` open and waits until the test ends it.
class OtherProcess {
public:
    explicit OtherProcess(int file)
    {
        mProcess = fork();
        if (mProcess == 0) {
            for (;;)
                pause();
        }
        mFile = file;
    }
    ~OtherProcess()
    {
        kill(mProcess, SIGKILL);
        waitpid(mProcess, nullptr, 0);
    }
    OtherProcess(const OtherProcess&) = delete;
    OtherProcess& operator=(const OtherProcess&) = delete;

    std::string Path() const { return "/proc/" + std::to_string(mProcess) + "/fd/" + std::to_string(mFile); }

private:
    pid_t mProcess = -1;
    int mFile = -1;
};

struct Case {
    const char* mName;
    uid_t mWriter;
    std::function<Target(const Folders&, Descriptors&, std::vector<std::unique_ptr<OtherProcess>>&)> mMake;
    Outcome mOutcome;
    // Part of the message of a refusal.
    std::string mRefusal = {};
};

const std::string kPlantedLink = "which anybody may write: a link there is followed only if it is yours or the folder "
                                 "owner's";
const std::string kPlantedFile = "which anybody may write: a file there is written only if it is yours or the folder "
                                 "owner's";
const std::string kOwnDescriptor = "is one of the program's own open files";

std::vector<Case> Cases()
{
    using Others = std::vector<std::unique_ptr<OtherProcess>>;
    const auto inPrivate = [](const char* name) { return [name](const Folders& f) { return f.mPrivate / name; }; };
    std::vector<Case> cases = {
        {"a regular file", kRoot,
         [=](const Folders& f, Descriptors&, Others&) { return FileTarget(inPrivate("file")(f), kRoot); },
         Outcome::Replaced},
        {"a link to a file", kRoot,
         [](const Folders& f, Descriptors&, Others&) {
             return LinkTarget(f.mPrivate / "link", f.mPrivate / "linked", kRoot, kRoot);
         },
         Outcome::Replaced},
        {"a named pipe with a reader", kRoot,
         [](const Folders& f, Descriptors& held, Others&) { return PipeTarget(held, f.mPrivate / "pipe", kRoot); },
         Outcome::WrittenThrough},
        {"a socket", kRoot,
         [](const Folders& f, Descriptors& held, Others&) {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = f.mSticky.parent_path() / "socket";
             path.copy(address.sun_path, sizeof(address.sun_path) - 1);
             const int listening = held.Keep(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
             EXPECT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
             return Target{path, [] { return std::string(); }};
         },
         Outcome::Refused, "The path is a socket"},
        {"a terminal", kRoot,
         [](const Folders&, Descriptors& held, Others&) {
             const int terminal = held.Keep(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC));
             EXPECT_EQ(grantpt(terminal), 0);
             EXPECT_EQ(unlockpt(terminal), 0);
             const std::string path = ptsname(terminal);
             // Passed on as it is written, with no line ends turned into two characters.
             const int end = held.Keep(open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
             termios raw{};
             tcgetattr(end, &raw);
             cfmakeraw(&raw);
             tcsetattr(end, TCSANOW, &raw);
             fcntl(terminal, F_SETFL, O_NONBLOCK);
             return Target{path, [terminal] { return ReadWhatWaits(terminal); }};
         },
         Outcome::WrittenThrough},
        {"a character device", kRoot,
         [](const Folders&, Descriptors&, Others&) {
             return Target{"/dev/null", [] { return std::string(); }};
         },
         Outcome::WrittenThrough},
        {"the program's own pipe", kRoot,
         [](const Folders&, Descriptors& held, Others&) { return OwnPipeTarget(held, "/proc/self/fd/", false); },
         Outcome::Refused, kOwnDescriptor},
        {"the program's own pipe through /dev/fd", kRoot,
         [](const Folders&, Descriptors& held, Others&) { return OwnPipeTarget(held, "/dev/fd/", false); },
         Outcome::Refused, kOwnDescriptor},
        {"the program's own event descriptor through a thread's table", kRoot,
         [](const Folders&, Descriptors& held, Others&) {
             const int event = held.Keep(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
             return Target{"/proc/thread-self/fd/" + std::to_string(event), [] { return std::string(); }};
         },
         Outcome::Refused, kOwnDescriptor},
        {"the program's own file through its process number", kRoot,
         [](const Folders& f, Descriptors& held, Others&) {
             Target target = FileTarget(f.mPrivate / "database", kRoot);
             const int file = held.Keep(open(target.mPath.c_str(), O_RDWR | O_CLOEXEC));
             target.mPath = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(file);
             return target;
         },
         Outcome::Refused, kOwnDescriptor},
        {"a pipe that the program was given", kRoot,
         [](const Folders&, Descriptors& held, Others&) { return OwnPipeTarget(held, "/proc/self/fd/", true); },
         Outcome::WrittenThrough},
        {"another process's file", kRoot,
         [](const Folders& f, Descriptors& held, Others& others) {
             Target target = FileTarget(f.mPrivate / "theirs", kRoot);
             const int file = held.Keep(open(target.mPath.c_str(), O_RDWR | O_CLOEXEC));
             target.mPath = others.emplace_back(std::make_unique<OtherProcess>(file))->Path();
             return target;
         },
         Outcome::Replaced},
        {"another process's file that has no name left", kRoot,
         [](const Folders& f, Descriptors& held, Others& others) {
             const fs::path path = f.mPrivate / "gone";
             WriteWholeFile(path, "old");
             const int file = held.Keep(open(path.c_str(), O_RDWR | O_CLOEXEC));
             fs::remove(path);
             return Target{others.emplace_back(std::make_unique<OtherProcess>(file))->Path(),
                           [file] { return ReadWhatWaits(file); }};
         },
         Outcome::Refused, "has no name under which it could be replaced"},
        {"another process's pipe", kRoot,
         [](const Folders&, Descriptors& held, Others& others) {
             int ends[2];
             EXPECT_EQ(pipe2(ends, O_NONBLOCK | O_CLOEXEC), 0);
             held.Keep(ends[0]);
             held.Keep(ends[1]);
             return Target{others.emplace_back(std::make_unique<OtherProcess>(ends[1]))->Path(),
                           [reader = ends[0]] { return ReadWhatWaits(reader); }};
         },
         Outcome::WrittenThrough},
    };

    // In a sticky folder that anybody may write, a link or a file is the saving user's, the folder owner's (root's) or
    // another user's.
    for (const uid_t writer : {kRoot, kUser}) {
        for (const uid_t owner : {kRoot, kUser, kOtherUser}) {
            const bool planted = owner != writer && owner != kRoot;
            // The linked file is the writer's, in the shared folder.
            cases.push_back({"a link in a sticky folder", writer,
                             [=](const Folders& f, Descriptors&, Others&) {
                                 return LinkTarget(f.mSticky / "link", f.mShared / "private", writer, owner);
                             },
                             planted ? Outcome::Refused : Outcome::Replaced, planted ? kPlantedLink : ""});
            cases.push_back({"a named pipe in a sticky folder", writer,
                             [=](const Folders& f, Descriptors& held, Others&) {
                                 return PipeTarget(held, f.mSticky / "pipe", owner);
                             },
                             planted ? Outcome::Refused : Outcome::WrittenThrough, planted ? kPlantedFile : ""});
            // A user may not replace another's file there at all, which the system says first.
            if (writer == kRoot)
                cases.push_back({"a file in a sticky folder", writer,
                                 [=](const Folders& f, Descriptors&, Others&) {
                                     return FileTarget(f.mSticky / "file", owner, 0666);
                                 },
                                 planted ? Outcome::Refused : Outcome::Replaced, planted ? kPlantedFile : ""});
        }
    }
    return cases;
}

std::string UserName(uid_t user)
{
    return user == kRoot ? "root" : user == kUser ? "a user" : "another user";
}

} // namespace

TEST(WriteTargets, EachKindOfTargetIsReplacedWrittenThroughOrRefused)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only root can make the files of other users";
    Platform::IgnoreWriteSignals();
    std::string pattern = fs::temp_directory_path() / "vorsk-targets-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern.data()));
    const fs::path top = pattern;
    fs::permissions(top, fs::perms::all);
    const Folders folders{ScratchFolder() / "private", top / "shared", top / "sticky"};

    for (const Case& test : Cases()) {
        SCOPED_TRACE(std::string(test.mName) + ", saved by " + UserName(test.mWriter));
        fs::create_directory(folders.mPrivate);
        fs::create_directory(folders.mShared);
        fs::create_directory(folders.mSticky);
        fs::permissions(folders.mShared, fs::perms::all);
        ASSERT_EQ(chmod(folders.mSticky.c_str(), 01777), 0);

        Descriptors held;
        std::vector<std::unique_ptr<OtherProcess>> others;
        const Target target = test.mMake(folders, held, others);
        const ino_t before = target.mInode ? target.mInode() : 0;
        std::string error;
        std::string checked;
        bool committed = false;
        const auto save = [&] {
            checked = AtomicFileWriter::Check(target.mPath);
            AtomicFileWriter file(target.mPath);
            file.Write("new");
            committed = file.Commit();
            error = file.GetErrorText();
        };
        if (test.mWriter == kRoot)
            save();
        else
            RunAsUser(test.mWriter, {kUsersGroup}, save);

        const std::string holds = target.mHolds();
        switch (test.mOutcome) {
        case Outcome::Replaced:
            EXPECT_EQ(checked, "");
            EXPECT_TRUE(committed) << error;
            EXPECT_EQ(holds, "new");
            EXPECT_NE(target.mInode(), before) << "written where it was, not replaced";
            break;
        case Outcome::WrittenThrough:
            EXPECT_EQ(checked, "");
            EXPECT_TRUE(committed) << error;
            EXPECT_EQ(holds, target.mPath == "/dev/null" ? "" : "new");
            break;
        case Outcome::Refused:
            EXPECT_FALSE(committed);
            EXPECT_THAT(error, HasSubstr(test.mRefusal));
            EXPECT_THAT(checked, HasSubstr(test.mRefusal));
            EXPECT_NE(holds, "new");
            break;
        }
        others.clear();
        fs::remove_all(folders.mPrivate);
        fs::remove_all(folders.mShared);
        fs::remove_all(folders.mSticky);
        fs::remove(top / "socket");
    }
    fs::remove_all(top);
}
