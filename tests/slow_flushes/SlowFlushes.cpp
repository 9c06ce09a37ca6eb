#include "SlowFlushes.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

// What the descriptor names, as the system shows it: a file without a name yet shows as one in its folder.
std::string PathOf(int file)
{
    char path[4096];
    const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(file)).c_str(), path, sizeof path);
    return size > 0 ? std::string(path, static_cast<std::size_t>(size)) : std::string();
}

void SlowDownIfBelowTheFolder(int file)
{
    const char* const folder = std::getenv(kSlowFlushesBelowVariable);
    if (!folder || *folder == '\0')
        return;
    const std::string below = std::string(folder) + '/';
    if (PathOf(file).compare(0, below.size(), below) != 0)
        return;
    const int errorBefore = errno;
    const int begun = open((folder + std::string(kSlowFlushBegunEnding)).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (begun >= 0)
        close(begun);
    // A signal does not cut the wait short, as it would not cut short a flush that the disk holds up.
    timespec left{.tv_sec = kSlowFlushSeconds, .tv_nsec = 0};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
    errno = errorBefore;
}

template <typename Call>
Call NextOf(const char* name)
{
    return reinterpret_cast<Call>(dlsym(RTLD_NEXT, name));
}

} // namespace

// Take the place of the system's own for everything in the process.
extern "C" int fsync(int file)
{
    static const auto sSystemFsync = NextOf<int (*)(int)>("fsync");
    SlowDownIfBelowTheFolder(file);
    return sSystemFsync(file);
}

extern "C" int fdatasync(int file)
{
    static const auto sSystemFdatasync = NextOf<int (*)(int)>("fdatasync");
    SlowDownIfBelowTheFolder(file);
    return sSystemFdatasync(file);
}
