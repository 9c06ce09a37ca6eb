#pragma once

#include <chrono>
#include <optional>

// A stopwatch on the monotonic clock. It reads 0 until it is started.
class HighResolutionTimer {
public:
    void Start() { mStart = Clock::now(); }

    double GetElapsedSeconds() const { return SecondsUntil(Clock::now()); }

    // The elapsed time; the stopwatch starts again from now.
    double GetLapSeconds()
    {
        const Clock::time_point now = Clock::now();
        const double seconds = SecondsUntil(now);
        mStart = now;
        return seconds;
    }

private:
    using Clock = std::chrono::steady_clock;

    double SecondsUntil(Clock::time_point now) const
    {
        return std::chrono::duration<double>(now - mStart.value_or(now)).count();
    }

    std::optional<Clock::time_point> mStart;
};
