#include "foundation/Threads.h"

#include "platform/crash/CrashHandler.h"

void SetThreadName(std::string_view name)
{
    Platform::SetCurrentThreadName(name);
    Platform::ReserveCrashStack();
}

void ThreadPriority::SetThreadPriorty(std::jthread& thread, Level level)
{
    Platform::SetThreadPriority(thread.native_handle(), level);
}

void ThreadPriority::SetThreadPriorty(std::thread& thread, Level level)
{
    Platform::SetThreadPriority(thread.native_handle(), level);
}

void ThreadPriority::SetCurrentThreadPriority(Level level)
{
    Platform::SetCurrentThreadPriority(level);
}
