#include "platform/AtomicFileWriter.h"

#include "platform/DescriptorLinks.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileOwnership.h"
#include "platform/FileSpace.h"
#include "platform/StreamTarget.h"
#include "platform/WriteAll.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

constexpr std::size_t kWriteBackStep = 8 << 20;
constexpr int kMaxLinks = 40;

std::string HiddenName()
{
    static std::atomic<unsigned> sCounter;
    return ".vorsk-" + std::to_string(getpid()) + "-" + std::to_string(++sCounter) + ".tmp";
}

// The thread's own view, since a thread may have given up privileges that the process has.
std::string ProcessPathOf(int file)
{
    return "/proc/thread-self/fd/" + std::to_string(file);
}

// Opens the folder part of the path, relative to `base`, only to name things in it, and gives the last part. A path
// that ends in a slash names the folder itself.
int OpenFolderOf(int base, std::string_view path, std::string& name)
{
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string_view::npos ? "."
                               : slash == 0                    ? "/"
                                                               : std::string(path.substr(0, slash));
    name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.empty())
        name = ".";
    return openat(base, folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// For the user: the folder, by its path where the system can tell it.
std::string NameOfFolder(int folder)
{
    std::string path(PATH_MAX, '\0');
    const ssize_t size = readlink(ProcessPathOf(folder).c_str(), path.data(), path.size());
    if (size <= 0 || static_cast<std::size_t>(size) >= path.size())
        return "its folder";
    path.resize(static_cast<std::size_t>(size));
    return "the folder \"" + path + '"';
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
void ApplyUmask(int file, int folder)
{
    struct stat made {};
    const std::optional<mode_t> umask = ReadUmask();
    if (umask && fstat(file, &made) == 0 && (made.st_mode & *umask) != 0 &&
        getxattr(ProcessPathOf(folder).c_str(), "system.posix_acl_default", nullptr, 0) < 0)
        fchmod(file, made.st_mode & 0777 & ~*umask);
}

// What a link says, or nothing for what is no link.
std::optional<std::string> ReadLinkText(int folder, const char* name)
{
    std::string link(PATH_MAX, '\0');
    const ssize_t size = readlinkat(folder, name, link.data(), link.size());
    if (size < 0)
        return std::nullopt;
    link.resize(static_cast<std::size_t>(size));
    return link;
}

constexpr std::string_view kMovedRefusal =
    "The file that the process has open has no name under which it could be replaced";

// `what` is what the folder allows only to the user and to the folder's owner.
std::string PlantedRefusal(int folder, std::string_view what)
{
    return std::generic_category().message(EACCES) + " by " + NameOfFolder(folder) +
           ", which anybody may write: " + std::string(what) + " only if it is yours or the folder owner's";
}

std::string StickyRefusal(int folder)
{
    return std::generic_category().message(EPERM) + " by " + NameOfFolder(folder) +
           ", which lets only a file's owner replace it";
}

// Makes a rename outlast a power cut. Not every file system can, nor is every folder readable, and the file is in place
// either way.
void FlushFolder(int folder)
{
    const int readable = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readable >= 0) {
        fsync(readable);
        close(readable);
    }
}

} // namespace

AtomicFileWriter::AtomicFileWriter(const std::string& path, std::stop_token stop)
    : AtomicFileWriter(path, std::move(stop), Purpose::Write)
{
}

std::string AtomicFileWriter::Check(const std::string& path)
{
    return AtomicFileWriter(path, {}, Purpose::Check).GetErrorText();
}

AtomicFileWriter::AtomicFileWriter(const std::string& path, std::stop_token stop, Purpose purpose)
    : mStop(std::move(stop)), mBuffer(std::make_unique_for_overwrite<char[]>(kBufferSize))
{
    if (path.empty() || path.find('\0') != std::string::npos) {
        Fail(EINVAL);
        return;
    }
    FindTarget(path);
    if (HasFailed())
        return;

    struct stat existing {};
    if (fstatat(mFolder, mName.c_str(), &existing, 0) != 0) {
        if (errno == ENOENT && mReachedThrough)
            mError = std::string(kMovedRefusal);
        else if (errno == ENOENT && !mInProcFileSystem)
            OpenBeside(true);
        else
            Fail(errno);
    } else if (mReachedThrough && *mReachedThrough != std::pair(existing.st_dev, existing.st_ino)) {
        mError = std::string(kMovedRefusal);
    } else if (!mInProcFileSystem && !S_ISREG(existing.st_mode) && Platform::IsPlantedInOpenFolder(mFolder, existing)) {
        mError = PlantedRefusal(mFolder, "a file there is written");
    } else if (purpose == Purpose::Check && S_ISFIFO(existing.st_mode)) {
        if (faccessat(mFolder, mName.c_str(), W_OK, 0) != 0)
            Fail(errno);
    } else if (mInProcFileSystem || !S_ISREG(existing.st_mode)) {
        OpenStream(existing.st_mode & S_IFMT);
        if (!HasFailed())
            HoldTheConsole();
    } else if (faccessat(mFolder, mName.c_str(), W_OK, 0) != 0) {
        Fail(errno);
    } else if (Platform::StickyFolderRefusesReplace(mFolder, existing)) {
        mError = StickyRefusal(mFolder);
    } else if (Platform::IsPlantedInOpenFolder(mFolder, existing)) {
        mError = PlantedRefusal(mFolder, "a file there is written");
    } else {
        OpenBeside(false);
        if (!HasFailed())
            KeepWhatTheSystemKeeps(existing);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (mFile >= 0)
        close(mFile);
    if (!mTemporaryName.empty())
        unlinkat(mFolder, mTemporaryName.c_str(), 0);
    if (mFolder >= 0)
        close(mFolder);
}

void AtomicFileWriter::ExpectSize(std::uint64_t bytes)
{
    // A stream may be a file that holds more than these bytes.
    if (!HasFailed() && mKind != Kind::Stream && mSetAside == 0 && Platform::SetAsideFileSpace(mFile, bytes))
        mSetAside = bytes;
}

bool AtomicFileWriter::Commit()
{
    FlushBuffer();
    if (mKind == Kind::Stream)
        return CommitStream();

    if (!HasFailed() && mSetAside > mWritten)
        Platform::ReleaseFileSpaceBeyond(mFile, mWritten);
    // The flush can take long, and a stop during it is as good as one before it.
    if (!HasFailed() && mStop.stop_requested())
        Cancel();
    if (!HasFailed() && fsync(mFile) != 0)
        Fail(errno);
    if (!HasFailed() && mKind == Kind::Unnamed)
        Name();
    if (!HasFailed() && close(std::exchange(mFile, -1)) != 0)
        Fail(errno);
    if (!HasFailed() && mStop.stop_requested())
        Cancel();
    return !HasFailed() && Replace();
}

// The bytes have gone out already; a file read afresh from its start loses what lay beyond them.
bool AtomicFileWriter::CommitStream()
{
    if (!HasFailed() && mCutAtEnd && ftruncate(mFile, static_cast<off_t>(mWritten)) != 0)
        Fail(errno);
    if (!HasFailed() && close(std::exchange(mFile, -1)) != 0)
        Fail(errno);
    mOutputHold.reset();
    mErrorHold.reset();
    return !HasFailed();
}

bool AtomicFileWriter::Replace()
{
    if (renameat(mFolder, mTemporaryName.c_str(), mFolder, mName.c_str()) != 0) {
        const int error = errno;
        struct stat existing {};
        // The check before the write can miss where the system's rules differ, as in a user namespace.
        if (error == EPERM && fstatat(mFolder, mName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 &&
            Platform::IsStickyOverAnothersFile(mFolder, existing))
            mError = StickyRefusal(mFolder);
        else
            Fail(error);
        return false;
    }
    mTemporaryName.clear();
    FlushFolder(mFolder);
    return true;
}

// Unlike canonical(), this also follows a link to a file that does not exist yet, and it never forms a path longer
// than the one it was given: each link is read in the folder that holds it.
void AtomicFileWriter::FindTarget(const std::string& path)
{
    std::string next = path;
    int base = AT_FDCWD;
    for (int links = 0;; ++links) {
        const int folder = OpenFolderOf(base, next, mName);
        const int error = errno;
        if (base != AT_FDCWD)
            close(base);
        if (folder < 0)
            return Fail(error);

        std::optional<std::string> link;
        mInProcFileSystem = Platform::IsInProcFileSystem(folder);
        if (mInProcFileSystem)
            link = ReadDescriptorLink(folder);
        else
            link = ReadLink(folder);
        if (!link || HasFailed()) {
            mFolder = folder;
            return;
        }
        if (links == kMaxLinks || link->size() >= PATH_MAX) {
            close(folder);
            return Fail(links == kMaxLinks ? ELOOP : ENAMETOOLONG);
        }
        // A relative link is read from the folder that holds it.
        next = std::move(*link);
        base = folder;
    }
}

// The link that mName is in `folder`, unless a link there may be a trap.
std::optional<std::string> AtomicFileWriter::ReadLink(int folder)
{
    const int named = openat(folder, mName.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat link {};
    std::optional<std::string> text;
    if (named >= 0 && fstat(named, &link) == 0 && S_ISLNK(link.st_mode)) {
        if (Platform::IsPlantedInOpenFolder(folder, link))
            mError = PlantedRefusal(folder, "a link there is followed");
        else
            text = ReadLinkText(named, "");
    }
    if (named >= 0)
        close(named);
    return text;
}

// A descriptor of the program's own is refused. A regular file that another process has open is followed to where it
// is named, so that it is replaced as any file is, whole or not at all; the rest is written through.
std::optional<std::string> AtomicFileWriter::ReadDescriptorLink(int folder)
{
    const Platform::DescriptorLink link = Platform::ReadDescriptorLink(folder, mName);
    if (link.mProcess == Platform::DescriptorLink::Process::This && Platform::IsOwnDescriptor(link.mDescriptor)) {
        mError = Platform::OwnDescriptorRefusal(link.mDescriptor);
        return std::nullopt;
    }
    struct stat opened {};
    if (link.mProcess != Platform::DescriptorLink::Process::Another ||
        fstatat(folder, mName.c_str(), &opened, 0) != 0 || !S_ISREG(opened.st_mode))
        return std::nullopt;
    std::optional<std::string> text = ReadLinkText(folder, mName.c_str());
    // The system names a file that has none left "PATH (deleted)", and one of another file system's view otherwise.
    if (!text || !text->starts_with('/')) {
        mError = std::string(kMovedRefusal);
        return std::nullopt;
    }
    mReachedThrough = std::pair(opened.st_dev, opened.st_ino);
    return text;
}

void AtomicFileWriter::OpenStream(mode_t type)
{
    const Platform::StreamTarget target = Platform::OpenStreamTarget(mFolder, mName, type, mInProcFileSystem);
    mFile = target.mFile;
    mStreamWait = target.mWait;
    mCutAtEnd = target.mCutAtEnd;
    mError = target.mError;
}

// The log goes to standard output, and may go to standard error too.
void AtomicFileWriter::HoldTheConsole()
{
    struct stat target {};
    const auto isTarget = [&target](int file) {
        struct stat console {};
        return fstat(file, &console) == 0 && console.st_dev == target.st_dev && console.st_ino == target.st_ino;
    };
    if (fstat(mFile, &target) != 0)
        return;
    if (isTarget(STDOUT_FILENO))
        mOutputHold.emplace(Platform::ConsoleStream::Output);
    if (isTarget(STDERR_FILENO))
        mErrorHold.emplace(Platform::ConsoleStream::Error);
}

void AtomicFileWriter::OpenBeside(bool isNew)
{
    // Commit names the file through /proc. Any refusal of an unnamed file, such as a file system without them, leaves
    // the named one, whose own refusal is then the reason given.
    if (access("/proc/thread-self/fd", X_OK) == 0)
        mFile = openat(mFolder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (mFile < 0)
        return OpenNamed(isNew);

    mKind = Kind::Unnamed;
    if (isNew)
        ApplyUmask(mFile, mFolder);
}

void AtomicFileWriter::OpenNamed(bool isNew)
{
    std::string name;
    do {
        name = HiddenName();
        mFile = openat(mFolder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (mFile < 0 && errno == EEXIST);

    if (mFile >= 0) {
        mKind = Kind::Named;
        mTemporaryName = name;
    } else if (!isNew && (errno == EACCES || errno == EPERM)) {
        // The file itself may be written, so the user would not know what refused.
        mError = std::generic_category().message(errno) + " by " + NameOfFolder(mFolder) +
                 ": the new file is written beside the one that it replaces, so the folder must be writable";
    } else {
        Fail(errno);
    }
}

void AtomicFileWriter::Name()
{
    const std::string self = ProcessPathOf(mFile);
    for (;;) {
        const std::string name = HiddenName();
        // Without /proc, naming the file by its descriptor alone may still be allowed.
        if (linkat(AT_FDCWD, self.c_str(), mFolder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
            (errno == ENOENT && linkat(mFile, "", mFolder, name.c_str(), AT_EMPTY_PATH) == 0)) {
            mTemporaryName = name;
            return;
        }
        if (errno != EEXIST)
            return Fail(errno);
    }
}

// The mode comes after the owner, since a change of owner may clear some of its bits, and the access list after the
// mode, which would otherwise change its mask. Some file systems have no permissions to set. A group that the new file
// has in place of the earlier one's could not use the data before, and gets no rights to it now.
void AtomicFileWriter::KeepWhatTheSystemKeeps(const struct stat& existing)
{
    const bool keptGroup = Platform::KeepOwnerAndGroup(mFile, existing);
    fchmod(mFile, existing.st_mode & (keptGroup ? 0777 : 0707));
    const int earlier = openat(mFolder, mName.c_str(), O_PATH | O_CLOEXEC);
    if (earlier < 0)
        return Fail(errno);
    const bool copied = Platform::CopyExtendedAttributes(ProcessPathOf(earlier), mFile, keptGroup);
    close(earlier);
    if (!copied)
        mError = "The folder's default access list would give others rights to the new file that the earlier one did "
                 "not give, and it could not be taken off";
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
    if (mKind == Kind::Stream) {
        if (const int error = Platform::WriteToStream(mFile, mStreamWait, {data, size}, mStop))
            return error == ECANCELED ? Cancel() : Fail(error);
        mWritten += size;
        return;
    }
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

void AtomicFileWriter::Cancel()
{
    Fail(ECANCELED);
    mCancelled = true;
}
