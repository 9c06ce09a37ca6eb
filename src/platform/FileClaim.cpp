#include "platform/FileClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

// The lock is on a file of its own: on network file systems it would collide with the locks of the file's user.
FileClaim::FileClaim(const std::string& path)
    : mLockFile(open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666))
{
    if (mLockFile < 0) {
        const int error = errno;
        Fail(error, path + ".lock");
        return;
    }
    // A file system without locks cannot tell us of other users; the file is taken all the same.
    if (flock(mLockFile, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        mResult = Result::InUse;
        return;
    }
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        const int error = errno;
        Fail(error, path);
        return;
    }
    close(file);
    mResult = Result::Claimed;
}

FileClaim::~FileClaim()
{
    if (mLockFile >= 0)
        close(mLockFile);
}

void FileClaim::Fail(int error, std::string file)
{
    mError = std::error_code(error, std::generic_category());
    mFailedFile = std::move(file);
}
