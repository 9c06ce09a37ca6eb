#include "support/platform/HeldFlushes.h"

#include "support/platform/FlushTrap.h"

#include <time.h>

#include <atomic>

namespace {

std::atomic<int> gHeld = 0;
std::atomic<bool> gReleased = false;

// Only calls that may be made in a signal handler.
void WaitInstead(int, siginfo_t*, void* context)
{
    gHeld.fetch_add(1);
    const timespec step{.tv_sec = 0, .tv_nsec = 1'000'000};
    while (!gReleased.load())
        nanosleep(&step, nullptr);
    ReturnFromTrappedCall(context, 0);
}

} // namespace

bool HoldFlushes()
{
    return TrapEveryFlush(WaitInstead);
}

int FlushesHeld()
{
    return gHeld.load();
}

void ReleaseFlushes()
{
    gReleased = true;
}
