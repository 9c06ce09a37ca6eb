#include "platform/AtomicFileWriter.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>

namespace {

constexpr std::size_t kWriteBackStep = 8 << 20;

// Unlike canonical(), this also follows a link to a file that does not exist yet. Loops were refused by stat().
std::filesystem::path FollowLinks(std::filesystem::path path)
{
    constexpr int kMaxLinks = 40;
    std::error_code error;
    for (int i = 0; i < kMaxLinks && std::filesystem::is_symlink(path, error); ++i)
        path = path.parent_path() / std::filesystem::read_symlink(path, error);
    return path;
}

std::filesystem::path FolderOf(const std::filesystem::path& file)
{
    return file.has_parent_path() ? file.parent_path() : ".";
}

std::string HiddenNameBeside(const std::filesystem::path& target)
{
    static std::atomic<unsigned> sCounter;
    return FolderOf(target) / (".vorsk-" + std::to_string(getpid()) + "-" + std::to_string(++sCounter) + ".tmp");
}

std::optional<mode_t> ReadUmask()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("Umask:"))
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return std::nullopt;
}

// Linux before 6.0 left the umask out of an unnamed file's mode on a file system without ACLs. Where the folder has a
// default ACL, that stands in for the umask, as it does for a named file, and the mode is left as it is.
void ApplyUmask(int file, const std::filesystem::path& folder)
{
    struct stat made {};
    const std::optional<mode_t> umask = ReadUmask();
    if (umask && fstat(file, &made) == 0 && (made.st_mode & *umask) != 0 &&
        getxattr(folder.c_str(), "system.posix_acl_default", nullptr, 0) < 0)
        fchmod(file, made.st_mode & 0777 & ~*umask);
}

// Root may give the replacement any owner, a user only a group of the user's own, and some file systems keep neither.
// Returns false when the replacement keeps the owner and group that it was made with.
bool KeepOwner(int file, const struct stat& existing)
{
    return fchown(file, existing.st_uid, existing.st_gid) == 0 ||
           fchown(file, static_cast<uid_t>(-1), existing.st_gid) == 0;
}

// Makes a rename outlast a power cut. Not every file system can, and the file is in place either way.
void FlushFolder(const std::filesystem::path& path)
{
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        close(folder);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path)
    : mBuffer(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
    struct stat existing {};
    if (path.empty() || path.find('\0') != std::string::npos) {
        Fail(EINVAL);
    } else if (stat(path.c_str(), &existing) != 0) {
        if (errno == ENOENT)
            OpenBeside(path, true);
        else
            Fail(errno);
    } else if (!S_ISREG(existing.st_mode)) {
        // Opening a pipe that nobody reads must fail, not wait.
        mFile = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (mFile < 0 || fcntl(mFile, F_SETFL, 0) != 0)
            Fail(errno);
    } else if (access(path.c_str(), W_OK) != 0) {
        Fail(errno);
    } else {
        OpenBeside(path, false);
        // The mode comes last, since a change of owner may clear some of its bits. Some file systems have no
        // permissions to set.
        if (!HasFailed()) {
            KeepOwner(mFile, existing);
            fchmod(mFile, existing.st_mode & 0777);
        }
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (mFile >= 0)
        close(mFile);
    if (!mTemporaryPath.empty())
        unlink(mTemporaryPath.c_str());
}

bool AtomicFileWriter::Commit()
{
    FlushBuffer();
    if (!HasFailed() && mKind != Kind::Direct && fsync(mFile) != 0)
        Fail(errno);
    if (!HasFailed() && mKind == Kind::Unnamed)
        Name();
    if (!HasFailed() && close(std::exchange(mFile, -1)) != 0)
        Fail(errno);
    if (HasFailed() || mKind == Kind::Direct)
        return !HasFailed();

    if (std::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    mTemporaryPath.clear();
    FlushFolder(FolderOf(mTargetPath));
    return true;
}

void AtomicFileWriter::OpenBeside(const std::string& target, bool isNew)
{
    mTargetPath = FollowLinks(target);
    const std::filesystem::path folder = FolderOf(mTargetPath);
    // Commit names the file through /proc. Any refusal of an unnamed file, such as a file system without them, leaves
    // the named one, whose own refusal is then the reason given.
    if (access("/proc/self/fd", X_OK) == 0)
        mFile = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (mFile < 0)
        return OpenNamed();

    mKind = Kind::Unnamed;
    if (isNew)
        ApplyUmask(mFile, folder);
}

void AtomicFileWriter::OpenNamed()
{
    std::string path;
    do {
        path = HiddenNameBeside(mTargetPath);
        mFile = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (mFile < 0 && errno == EEXIST);

    if (mFile < 0) {
        Fail(errno);
    } else {
        mKind = Kind::Named;
        mTemporaryPath = path;
    }
}

void AtomicFileWriter::Name()
{
    const std::string self = "/proc/self/fd/" + std::to_string(mFile);
    for (;;) {
        const std::string path = HiddenNameBeside(mTargetPath);
        // Without /proc, naming the file by its descriptor alone may still be allowed.
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && linkat(mFile, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0)) {
            mTemporaryPath = path;
            return;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
}

void AtomicFileWriter::WriteBeyondBuffer(const char* data, std::size_t size)
{
    if (size == 0)
        return;
    FlushBuffer();
    if (size < kBufferSize)
        Write(data, size);
    else
        WriteToFile(data, size);
}

void AtomicFileWriter::FlushBuffer()
{
    WriteToFile(mBuffer.get(), std::exchange(mBuffered, 0));
}

void AtomicFileWriter::WriteToFile(const char* data, std::size_t size)
{
    if (HasFailed())
        return;
    if (const int error = Platform::WriteAll(mFile, {data, size}))
        return Fail(error);

    // The disk works while the caller makes more, which leaves Commit little to wait for.
    mWritten += size;
    if (mWritten - mSentToDisk >= kWriteBackStep) {
        sync_file_range(mFile, static_cast<off_t>(mSentToDisk), static_cast<off_t>(mWritten - mSentToDisk),
                        SYNC_FILE_RANGE_WRITE);
        mSentToDisk = mWritten;
    }
}

void AtomicFileWriter::Fail(int errorNumber)
{
    mError = std::generic_category().message(errorNumber);
}
