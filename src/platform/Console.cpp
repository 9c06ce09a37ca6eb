#include "platform/Console.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>

namespace Platform {

namespace {

// For each stream, how many holds there are and how many writes are under way. A writer announces itself before it
// looks for a hold, and a hold waits for the writers that it may have missed, so no write begins under a hold.
struct ConsoleTurns {
    std::atomic<int> mHolds = 0;
    std::atomic<int> mWriters = 0;
};
ConsoleTurns gTurns[2];
static_assert(std::atomic<int>::is_always_lock_free, "the turns are taken in signal handlers");

constexpr int kStepMilliseconds = 5;

ConsoleTurns& TurnsOf(ConsoleStream stream)
{
    return gTurns[stream == ConsoleStream::Output ? 0 : 1];
}

// Writes one piece unless the stream is held. -1 with errno as write sets it, or -2 when held.
ssize_t WritePieceUnlessHeld(ConsoleTurns& turns, int file, std::string_view piece)
{
    ++turns.mWriters;
    const ssize_t written = turns.mHolds > 0 ? -2 : write(file, piece.data(), piece.size());
    const int error = errno;
    --turns.mWriters;
    errno = error;
    return written;
}

} // namespace

std::size_t WriteToConsole(ConsoleStream stream, std::string_view text, std::chrono::milliseconds patience)
{
    ConsoleTurns& turns = TurnsOf(stream);
    pollfd file{stream == ConsoleStream::Output ? STDOUT_FILENO : STDERR_FILENO, POLLOUT, 0};
    std::size_t done = 0;
    auto waited = std::chrono::milliseconds(0);
    while (done < text.size() && poll(&file, 1, static_cast<int>(std::max(patience - waited, {}).count())) > 0) {
        // A pipe that is ready takes this much without blocking.
        const ssize_t written = WritePieceUnlessHeld(
            turns, file.fd, text.substr(done, std::min<std::size_t>(text.size() - done, PIPE_BUF)));
        if (written == -2) {
            // Poll, unlike a sleep, is signal-safe.
            if (waited >= patience)
                return done;
            poll(nullptr, 0, kStepMilliseconds);
            waited += std::chrono::milliseconds(kStepMilliseconds);
            continue;
        }
        if (written < 0)
            return errno == EINTR || errno == EAGAIN ? done : text.size();
        done += static_cast<std::size_t>(written);
    }
    return done;
}

ConsoleHold::ConsoleHold(ConsoleStream stream) : mStream(stream)
{
    ConsoleTurns& turns = TurnsOf(mStream);
    ++turns.mHolds;
    while (turns.mWriters > 0)
        poll(nullptr, 0, 1);
}

ConsoleHold::~ConsoleHold()
{
    --TurnsOf(mStream).mHolds;
}

void IgnoreWriteSignals()
{
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Platform
