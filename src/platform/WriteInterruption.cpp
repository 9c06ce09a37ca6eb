#include "platform/WriteInterruption.h"

#include <pthread.h>
#include <unistd.h>

namespace {

// A real-time signal that nothing else of the program uses.
int InterruptSignal()
{
    return SIGRTMIN + 3;
}

void OnInterrupt(int) {}

// Without SA_RESTART, so that the interrupted call returns. A signal that another part has taken is left to it.
bool InstallHandler()
{
    static bool installed = [] {
        struct sigaction former {};
        if (sigaction(InterruptSignal(), nullptr, &former) != 0 || former.sa_handler != SIG_DFL)
            return false;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        return sigaction(InterruptSignal(), &action, nullptr) == 0;
    }();
    return installed;
}

} // namespace

namespace Platform {

WriteInterruption::WriteInterruption(std::chrono::milliseconds period)
{
    if (!InstallHandler())
        return;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = InterruptSignal();
    // The C library of some systems has no name for the member yet.
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &mTimer) != 0)
        return;
    mHasTimer = true;
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(period);
    const timespec every{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(period - seconds).count())};
    const itimerspec ticks{every, every};
    timer_settime(mTimer, 0, &ticks, nullptr);

    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, InterruptSignal());
    pthread_sigmask(SIG_UNBLOCK, &interrupt, &mFormerMask);
}

// A tick that came before the timer went is taken on the way back from deleting it, while the signal is still let in.
WriteInterruption::~WriteInterruption()
{
    if (!mHasTimer)
        return;
    timer_delete(mTimer);
    pthread_sigmask(SIG_SETMASK, &mFormerMask, nullptr);
}

} // namespace Platform
