#include "platform/EndRequests.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace Platform {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGINT, SIGHUP};

std::atomic<int> gFirstSignal = 0;
int gReadEnd = -1;
int gWriteEnd = -1;

static_assert(std::atomic<int>::is_always_lock_free, "the handler may use only what takes no lock");

void OnEndSignal(int signalNumber)
{
    const int savedError = errno;
    int none = 0;
    if (!gFirstSignal.compare_exchange_strong(none, signalNumber)) {
        // The signal is blocked while this runs, and comes again as soon as it returns, now to end the process.
        signal(signalNumber, SIG_DFL);
        raise(signalNumber);
        errno = savedError;
        return;
    }
    const char byte = static_cast<char>(signalNumber);
    // A full pipe holds a request already.
    [[maybe_unused]] const ssize_t written = write(gWriteEnd, &byte, 1);
    errno = savedError;
}

} // namespace

void InstallEndRequestHandlers()
{
    if (gReadEnd >= 0)
        return;
    sigset_t endSignals;
    sigemptyset(&endSignals);
    for (const int signalNumber : kEndSignals)
        sigaddset(&endSignals, signalNumber);

    // Without the pipe, the system's default stays: the program ends at once.
    if (int ends[2]; pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        gReadEnd = ends[0];
        gWriteEnd = ends[1];
        struct sigaction action {};
        action.sa_handler = OnEndSignal;
        // Interrupted calls go on, so that no part of the program sees a failure that is none.
        action.sa_flags = SA_RESTART;
        action.sa_mask = endSignals;
        for (const int signalNumber : kEndSignals) {
            // One that is ignored from the start stays so: that is how nohup keeps a program from ending with its
            // terminal.
            struct sigaction before {};
            if (sigaction(signalNumber, nullptr, &before) == 0 && before.sa_handler == SIG_IGN)
                continue;
            sigaction(signalNumber, &action, nullptr);
        }
    }
    // The launcher holds the requests back while the program's libraries load; one that came meanwhile is met now.
    pthread_sigmask(SIG_UNBLOCK, &endSignals, nullptr);
}

int GetEndRequestDescriptor()
{
    return gReadEnd;
}

int GetEndRequestSignal()
{
    return gFirstSignal.load();
}

void DrainEndRequests()
{
    char bytes[64];
    while (read(gReadEnd, bytes, sizeof bytes) > 0) {
    }
}

} // namespace Platform
