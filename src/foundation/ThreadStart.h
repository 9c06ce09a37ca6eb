#pragma once

#include "foundation/RecoverableException.h"

#include <chrono>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

// The system refused a thread, for want of memory or of processes. It fails the job that wanted the thread; the
// program goes on, and the same job can be tried again.
class ThreadStartError : public RecoverableException {
public:
    ThreadStartError(std::string_view threadName, const std::system_error& error);
};

namespace ThreadStart {

// Throws when starts are refused for a test, as the system would.
void RefuseIfHeld();

} // namespace ThreadStart

// Every thread of the program, plug-ins included, starts here. `threadName` is the name that the thread gives itself,
// and tells the user which work could not begin.
template <typename Thread = std::jthread, typename Function, typename... Arguments>
[[nodiscard]] Thread StartThread(std::string_view threadName, Function&& function, Arguments&&... arguments)
{
    try {
        ThreadStart::RefuseIfHeld();
        return Thread(std::forward<Function>(function), std::forward<Arguments>(arguments)...);
    } catch (const std::system_error& error) {
        throw ThreadStartError(threadName, error);
    }
}

// Waits up to `patience` for the system to allow one more thread, looking every tenth of a second, and throws the last
// refusal as the failure of `threadName`. A refusal costs a thread only its job, but a program with no room for threads
// at all cannot work, and Qt waits for good on any thread of its own that is refused; so the start asks this first.
void AwaitRoomForThread(std::string_view threadName, std::chrono::milliseconds patience);

// For tests: while one is held, every start fails as it does when the system has no room for another thread.
class ThreadStartRefusal {
public:
    ThreadStartRefusal();
    ~ThreadStartRefusal();
    ThreadStartRefusal(const ThreadStartRefusal&) = delete;
    ThreadStartRefusal& operator=(const ThreadStartRefusal&) = delete;

    void Release();

private:
    bool mIsHeld = true;
};
