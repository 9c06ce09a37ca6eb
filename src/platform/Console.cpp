#include "platform/Console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>

namespace Platform {

std::size_t WriteToConsole(ConsoleStream stream, std::string_view text, std::chrono::milliseconds patience)
{
    pollfd file{stream == ConsoleStream::Output ? STDOUT_FILENO : STDERR_FILENO, POLLOUT, 0};
    std::size_t done = 0;
    while (done < text.size() && poll(&file, 1, static_cast<int>(patience.count())) > 0) {
        // A pipe that is ready takes this much without blocking.
        const ssize_t written = write(file.fd, text.data() + done, std::min<std::size_t>(text.size() - done, PIPE_BUF));
        if (written < 0)
            return errno == EINTR || errno == EAGAIN ? done : text.size();
        done += static_cast<std::size_t>(written);
    }
    return done;
}

void IgnoreWriteSignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
