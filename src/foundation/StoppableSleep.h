#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stop_token>

// True when the time has come, false as soon as a stop is asked for.
inline bool SleepUntil(std::chrono::steady_clock::time_point time, const std::stop_token& stop)
{
    std::mutex mutex;
    std::unique_lock lock(mutex);
    std::condition_variable_any().wait_until(lock, stop, time, [] { return false; });
    return !stop.stop_requested();
}
