#include "sdk/run/RunStatus.h"

#include <algorithm>

void RunStatus::SetTimeBase(std::uint64_t triggerSample, std::uint32_t sampleRateHz)
{
    mTriggerSample = triggerSample;
    mSampleRateHz = sampleRateHz;
}

void RunStatus::RaiseProgress(double share)
{
    // A capture holds a little more than its target, so the share may pass 1 with work still to do. It is pressed into
    // the last thousandth rather than cut off, because a progress that stands still is taken for a stalled run.
    constexpr double kLinearUpTo = 0.999;
    const double progress = share <= 1 ? share * kLinearUpTo : kLinearUpTo + 0.000999 * (1 - 1 / share);
    mProgress = std::max(mProgress.load(), progress);
}

void RunStatus::RequestStop()
{
    // Under the lock, so that End and the stop come in one order.
    const std::lock_guard lock(mMutex);
    if (!HasEnded())
        mStopRequested.store(true, std::memory_order_relaxed);
}

void RunStatus::End(bool wasStopped, std::string failure)
{
    const std::lock_guard lock(mMutex);
    if (HasEnded())
        return;
    mFailure = std::move(failure);
    mWasStopped = wasStopped;
    mProgress = 1.0;
    mEnded.notify_all();
}

void RunStatus::WaitForEnd(std::chrono::milliseconds limit, std::stop_token stop) const
{
    std::unique_lock lock(mMutex);
    mEnded.wait_for(lock, stop, limit, [this] { return HasEnded(); });
}

void RunStatus::WaitForEndUntil(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mMutex);
    mEnded.wait_until(lock, deadline, [this] { return HasEnded(); });
}

std::string RunStatus::GetFailure() const
{
    const std::lock_guard lock(mMutex);
    return mFailure;
}
