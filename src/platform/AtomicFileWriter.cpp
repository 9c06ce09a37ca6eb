#include "platform/AtomicFileWriter.h"

#include "platform/WriteAll.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <filesystem>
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
            OpenBeside(path);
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
        OpenBeside(path);
        // Some file systems have no permissions to set.
        if (!HasFailed())
            fchmod(mFile, existing.st_mode & 0777);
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
    const bool replaces = !mTemporaryPath.empty();
    if (!HasFailed() && replaces && fsync(mFile) != 0)
        Fail(errno);
    if (!HasFailed() && close(std::exchange(mFile, -1)) != 0)
        Fail(errno);
    if (HasFailed() || !replaces)
        return !HasFailed();

    if (std::rename(mTemporaryPath.c_str(), mTargetPath.c_str()) != 0) {
        Fail(errno);
        return false;
    }
    mTemporaryPath.clear();
    FlushFolder(FolderOf(mTargetPath));
    return true;
}

void AtomicFileWriter::OpenBeside(const std::string& target)
{
    static std::atomic<unsigned> sCounter;
    mTargetPath = FollowLinks(target);
    std::string path;
    do {
        path =
            FolderOf(mTargetPath) / (".vorsk-" + std::to_string(getpid()) + "-" + std::to_string(++sCounter) + ".tmp");
        mFile = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (mFile < 0 && errno == EEXIST);

    if (mFile < 0)
        Fail(errno);
    else
        mTemporaryPath = path;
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
