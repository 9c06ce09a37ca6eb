#pragma once

#include <cstdint>

// A condition that host and plug-in threads share. Every operation may be called from any thread and under any lock.
// The order of the virtual operations is a binary contract with the plug-ins: add new ones only at the end.
class DllSafeCondition {
public:
    virtual ~DllSafeCondition() = 0;

    // Waits for the next notification.
    virtual void Wait() = 0;
    // Returns at once if there was a notification since the last reset, else waits for the next one.
    virtual void WaitUnlessNotified() = 0;
    // Waits for the next notification; false if the time ran out first.
    virtual bool TimedWait(std::uint32_t milliseconds) = 0;
    // Wakes every waiter and remembers the notification.
    virtual void Notify() = 0;
    // Forgets earlier notifications. Wakes nobody.
    virtual void ResetNotified() = 0;

    // To wait without missing a wake-up: take the count, look for work (and for a stop request), and if there is none
    // wait with that count. The wait returns true at once if a notification came in between.
    virtual std::uint64_t GetNotificationCount() const = 0;
    virtual bool TimedWaitSince(std::uint64_t notificationCount, std::uint32_t milliseconds) = 0;
};

inline DllSafeCondition::~DllSafeCondition() = default;
