#include "foundation/ThreadStart.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <thread>

namespace {

std::atomic<int> sRefusals = 0;

} // namespace

void ThreadStart::RefuseIfHeld()
{
    if (sRefusals.load(std::memory_order_relaxed) > 0)
        throw std::system_error(EAGAIN, std::generic_category(), "thread starts are refused");
}

void AwaitRoomForThread(std::string_view threadName, std::chrono::milliseconds patience)
{
    constexpr std::chrono::milliseconds kInterval(100);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        try {
            ThreadStart::RefuseIfHeld();
            std::thread([] {}).join();
            return;
        } catch (const std::system_error& error) {
            // Only the last refusal is logged, by the error's making.
            if (std::chrono::steady_clock::now() + kInterval > deadline)
                throw ThreadStartError(threadName, error);
        }
        std::this_thread::sleep_for(kInterval);
    }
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
