#include "foundation/ThreadStart.h"

#include <atomic>
#include <cerrno>
#include <string>

namespace {

std::atomic<int> sRefusals = 0;

} // namespace

void ThreadStart::RefuseIfHeld()
{
    if (sRefusals.load(std::memory_order_relaxed) > 0)
        throw std::system_error(EAGAIN, std::generic_category(), "thread starts are refused");
}

ThreadStartError::ThreadStartError(std::string_view threadName, const std::system_error& error)
    : RecoverableException(VORSK_HERE("Could not start the \"%s\" thread: the computer is short of memory or "
                                      "processes (%s). Close some programs, then try again.",
                                      std::string(threadName).c_str(), error.code().message().c_str()))
{
}

ThreadStartRefusal::ThreadStartRefusal()
{
    ++sRefusals;
}

ThreadStartRefusal::~ThreadStartRefusal()
{
    Release();
}

void ThreadStartRefusal::Release()
{
    if (std::exchange(mIsHeld, false))
        --sRefusals;
}
