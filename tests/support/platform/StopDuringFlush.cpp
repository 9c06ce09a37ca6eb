#include "support/platform/StopDuringFlush.h"

#include "support/platform/FlushTrap.h"

namespace {

std::stop_source* gSource = nullptr;

void RequestStopInstead(int, siginfo_t*, void* context)
{
    gSource->request_stop();
    ReturnFromTrappedCall(context, 0);
}

} // namespace

bool StopDuringFlush(std::stop_source& source)
{
    gSource = &source;
    return TrapEveryFlush(RequestStopInstead);
}
