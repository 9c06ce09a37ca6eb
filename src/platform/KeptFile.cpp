#include "platform/KeptFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace Platform {

namespace {
// Enough for every file that is kept; a longer one makes the buffer grow once.
constexpr std::size_t kFirstBufferBytes = 4096;
} // namespace

KeptFile::KeptFile(std::filesystem::path path) : mPath(std::move(path)) {}

KeptFile::~KeptFile()
{
    Close();
}

bool KeptFile::Open()
{
    mFile = open(mPath.c_str(), O_RDONLY | O_CLOEXEC);
    return mFile >= 0;
}

void KeptFile::Close()
{
    if (mFile >= 0)
        close(std::exchange(mFile, -1));
}

// The files of the system answer a read of a file that went away with an error. A file of an ordinary file system, as
// a test lays them out, reads on after it is removed; it then has no name left.
bool KeptFile::StillNamed() const
{
    struct stat status {};
    return fstat(mFile, &status) == 0 && status.st_nlink != 0;
}

std::optional<std::string_view> KeptFile::Read()
{
    // One that was open may fail because it went away; it is opened again at once, since another may stand there now.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (mFile < 0 && !Open())
            return std::nullopt;
        if (mContent.empty())
            mContent.resize(kFirstBufferBytes);
        ssize_t got = 0;
        for (;;) {
            got = pread(mFile, mContent.data(), mContent.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            // A read that fills the buffer may have left some out.
            if (got >= 0 && static_cast<std::size_t>(got) == mContent.size()) {
                mContent.resize(mContent.size() * 2);
                continue;
            }
            break;
        }
        if (got >= 0 && StillNamed())
            return std::string_view(mContent.data(), static_cast<std::size_t>(got));
        Close();
    }
    return std::nullopt;
}

} // namespace Platform
