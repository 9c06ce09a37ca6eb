#include "platform/ThreadControl.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <ctime>
#include <string>

namespace Platform {
namespace {

// The initial-exec model makes the first access as signal-safe as any other.
[[gnu::tls_model("initial-exec")]] thread_local char tThreadName[64];

// On Linux every thread has its own nice value. Levels count from the main thread's, so that a program started with
// `nice` keeps their order. The lowest still gets a tenth of a busy core, since it may hold locks that others need.
bool SetNiceValue(pid_t threadId, ThreadPriorityLevel level)
{
    constexpr int kNicePerLevel = 5;
    const int normal = getpriority(PRIO_PROCESS, static_cast<id_t>(getpid()));
    return setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), normal + kNicePerLevel * static_cast<int>(level)) ==
           0;
}

} // namespace

void SetCurrentThreadName(std::string_view name)
{
    tThreadName[name.copy(tThreadName, sizeof tThreadName - 1)] = '\0';
    if (gettid() != getpid())
        pthread_setname_np(pthread_self(), std::string(name.substr(0, 15)).c_str());
}

const char* GetCurrentThreadName()
{
    return tThreadName;
}

bool SetThreadPriority(std::thread::native_handle_type thread, ThreadPriorityLevel level)
{
    // The C library has no call for another thread's kernel id, but the id of its CPU clock is made from it.
    clockid_t clock{};
    return pthread_getcpuclockid(thread, &clock) == 0 && SetNiceValue(~(clock >> 3), level);
}

bool SetCurrentThreadPriority(ThreadPriorityLevel level)
{
    return SetNiceValue(gettid(), level);
}

} // namespace Platform
