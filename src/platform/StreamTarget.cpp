#include "platform/StreamTarget.h"

#include "platform/DescriptorLinks.h"
#include "platform/WriteInterruption.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <optional>
#include <system_error>

namespace {

// The descriptor of this process that `name` in `folder` stands for, or -1.
int OwnDescriptor(int folder, const std::string& name)
{
    const Platform::DescriptorLink link = Platform::ReadDescriptorLink(folder, name);
    if (link.mProcess != Platform::DescriptorLink::Process::This || fcntl(link.mDescriptor, F_GETFD) < 0)
        return -1;
    return link.mDescriptor;
}

std::string ReasonFor(int error, mode_t type)
{
    if (error == ENXIO && S_ISFIFO(type))
        return "No program reads the pipe";
    if (error == ENXIO && S_ISSOCK(type))
        return "The path is a socket, which takes no file";
    return std::generic_category().message(error);
}

} // namespace

namespace Platform {

bool IsInProcFileSystem(int folder)
{
    struct statfs system {};
    return fstatfs(folder, &system) == 0 && system.f_type == PROC_SUPER_MAGIC;
}

StreamTarget OpenStreamTarget(int folder, const std::string& name, mode_t type, bool throughOpenFiles)
{
    StreamTarget target;
    target.mWait = S_ISSOCK(type) ? StreamTarget::Wait::InSend : StreamTarget::Wait::InPoll;
    const int own = throughOpenFiles ? OwnDescriptor(folder, name) : -1;
    const int flags = own >= 0 ? fcntl(own, F_GETFL) : -1;
    const bool isOwnOutput = flags >= 0 && (flags & O_ACCMODE) != O_RDONLY && (flags & O_PATH) == 0;

    // A file or a socket that the process writes already is shared with its other writers, at one position: what the
    // log wrote stays, and these bytes follow it. Anything else gets a description of its own, which may wait for a
    // slow reader without blocking, so that a cancel is seen. Opening a pipe that nobody reads fails at once.
    if (isOwnOutput && (S_ISREG(type) || S_ISSOCK(type))) {
        target.mFile = fcntl(own, F_DUPFD_CLOEXEC, 0);
    } else {
        target.mFile = openat(folder, name.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        target.mCutAtEnd = S_ISREG(type);
        // A pipe of another user's, which only the inherited descriptor may write.
        if (target.mFile < 0 && isOwnOutput && !S_ISREG(type)) {
            target.mFile = fcntl(own, F_DUPFD_CLOEXEC, 0);
            if (!S_ISSOCK(type) && (flags & O_NONBLOCK) == 0)
                target.mWait = StreamTarget::Wait::InWrite;
        }
    }
    if (target.mFile < 0)
        target.mError = ReasonFor(errno, type);
    return target;
}

int WriteToStream(int file, StreamTarget::Wait wait, std::string_view bytes, const std::stop_token& stop)
{
    // How often a stream that takes nothing looks for a cancel.
    constexpr std::chrono::milliseconds kPatience(100);
    std::optional<WriteInterruption> interruption;
    if (wait == StreamTarget::Wait::InWrite && stop.stop_possible())
        interruption.emplace(kPatience);
    while (!bytes.empty()) {
        const ssize_t written = wait == StreamTarget::Wait::InSend
                                    ? send(file, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL)
                                    : write(file, bytes.data(), bytes.size());
        // An interrupted write may have taken a part.
        if (interruption && stop.stop_requested())
            return ECANCELED;
        if (written >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return errno;
        pollfd ready{file, POLLOUT, 0};
        while (poll(&ready, 1, static_cast<int>(kPatience.count())) == 0) {
            if (stop.stop_requested())
                return ECANCELED;
        }
    }
    return 0;
}

} // namespace Platform
