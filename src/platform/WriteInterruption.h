#pragma once

#include <chrono>
#include <signal.h>
#include <time.h>

namespace Platform {

// While it lives, a call of this thread that waits, such as a write to a pipe that nobody reads, is interrupted every
// `period` and fails with EINTR (or returns what it did so far), so that the caller can look for a stop. Other threads
// are not touched. Where the system has no timer for the thread, nothing is interrupted.
class WriteInterruption {
public:
    explicit WriteInterruption(std::chrono::milliseconds period);
    ~WriteInterruption();
    WriteInterruption(const WriteInterruption&) = delete;
    WriteInterruption& operator=(const WriteInterruption&) = delete;

private:
    timer_t mTimer{};
    bool mHasTimer = false;
    sigset_t mFormerMask{};
};

} // namespace Platform
