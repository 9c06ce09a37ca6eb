#include "acquisition/storage/DllSafeConditionImplementation.h"

#include <chrono>

void DllSafeConditionImplementation::Wait()
{
    std::unique_lock lock(mMutex);
    mCondition.wait(lock, [this, count = mNotificationCount] { return mNotificationCount != count; });
}

void DllSafeConditionImplementation::WaitUnlessNotified()
{
    // The count matters too: a reset may clear the flag before the woken thread gets to see it.
    std::unique_lock lock(mMutex);
    mCondition.wait(lock,
                    [this, count = mNotificationCount] { return mNotifiedAtLeastOnce || mNotificationCount != count; });
}

bool DllSafeConditionImplementation::TimedWait(std::uint32_t milliseconds)
{
    return TimedWaitSince(GetNotificationCount(), milliseconds);
}

void DllSafeConditionImplementation::Notify()
{
    const std::lock_guard lock(mMutex);
    mNotifiedAtLeastOnce = true;
    ++mNotificationCount;
    mCondition.notify_all();
}

void DllSafeConditionImplementation::ResetNotified()
{
    const std::lock_guard lock(mMutex);
    mNotifiedAtLeastOnce = false;
}

std::uint64_t DllSafeConditionImplementation::GetNotificationCount() const
{
    const std::lock_guard lock(mMutex);
    return mNotificationCount;
}

bool DllSafeConditionImplementation::TimedWaitSince(std::uint64_t notificationCount, std::uint32_t milliseconds)
{
    std::unique_lock lock(mMutex);
    return mCondition.wait_for(lock, std::chrono::milliseconds(milliseconds),
                               [&] { return mNotificationCount != notificationCount; });
}

bool DllSafeConditionImplementation::IsNotified() const
{
    const std::lock_guard lock(mMutex);
    return mNotifiedAtLeastOnce;
}
