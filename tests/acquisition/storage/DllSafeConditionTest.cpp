#include "acquisition/storage/DllSafeConditionImplementation.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>

namespace {
constexpr std::uint32_t kAgesMs = 200'000;
}

TEST(DllSafeCondition, OnlyWaitUnlessNotifiedRemembersAnEarlierNotification)
{
    DllSafeConditionImplementation condition;
    condition.Notify();
    condition.WaitUnlessNotified();
    condition.WaitUnlessNotified();
    EXPECT_FALSE(condition.TimedWait(1));
    EXPECT_TRUE(condition.IsNotified());
    condition.ResetNotified();
    EXPECT_FALSE(condition.IsNotified());
}

TEST(DllSafeCondition, ANotificationBetweenLookingAndWaitingIsNotMissed)
{
    DllSafeConditionImplementation condition;
    const std::uint64_t count = condition.GetNotificationCount();
    condition.ResetNotified();
    EXPECT_FALSE(condition.TimedWaitSince(count, 1));
    condition.Notify();
    condition.ResetNotified();
    EXPECT_TRUE(condition.TimedWaitSince(count, kAgesMs));
}

TEST(DllSafeCondition, EveryKindOfWaitEndsAtANotificationEvenIfItIsResetAtOnce)
{
    DllSafeConditionImplementation condition;
    const std::function<void()> waits[] = {[&] { condition.Wait(); }, [&] { condition.WaitUnlessNotified(); },
                                           [&] { EXPECT_TRUE(condition.TimedWait(kAgesMs)); }};
    for (const auto& wait : waits) {
        const auto waiter = std::async(std::launch::async, wait);
        EXPECT_EQ(waiter.wait_for(std::chrono::milliseconds(10)), std::future_status::timeout);
        do {
            condition.Notify();
            condition.ResetNotified();
        } while (waiter.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready);
    }
}
