#pragma once

#include "acquisition/storage/DllSafeCondition.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>

class DllSafeConditionImplementation final : public DllSafeCondition {
public:
    void Wait() override;
    void WaitUnlessNotified() override;
    bool TimedWait(std::uint32_t milliseconds) override;
    void Notify() override;
    void ResetNotified() override;
    std::uint64_t GetNotificationCount() const override;
    bool TimedWaitSince(std::uint64_t notificationCount, std::uint32_t milliseconds) override;

    // Whether there was a notification since the last reset.
    bool IsNotified() const;

private:
    mutable std::mutex mMutex;
    std::condition_variable mCondition;
    bool mNotifiedAtLeastOnce = false;
    // Tells a notification from a spurious wake-up. Never reset.
    std::uint64_t mNotificationCount = 0;
};
