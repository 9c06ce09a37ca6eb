#include "sdk/results/ExportOutcome.h"

#include <utility>

void ExportOutcome::Begin()
{
    const std::lock_guard lock(mMutex);
    mState = AnalyzerExportState::Running;
    mError.clear();
    mHasEnded = false;
    mProgress = 0;
}

void ExportOutcome::End(AnalyzerExportState state, std::string error)
{
    const std::lock_guard lock(mMutex);
    if (!mWasGivenUp)
        EndLocked(state, std::move(error));
}

void ExportOutcome::RaiseProgress(double share)
{
    // Relaxed and without a lock, since it comes with every frame.
    double progress = mProgress.load(std::memory_order_relaxed);
    while (progress < share && !mProgress.compare_exchange_weak(progress, share, std::memory_order_relaxed)) {
    }
}

bool ExportOutcome::GiveUp(std::string reason)
{
    const std::lock_guard lock(mMutex);
    if (mHasEnded)
        return false;
    mWasGivenUp = true;
    EndLocked(AnalyzerExportState::Failed, std::move(reason));
    return true;
}

void ExportOutcome::EndLocked(AnalyzerExportState state, std::string error)
{
    mState = state;
    mError = std::move(error);
    mHasEnded = true;
    mProgress = 1.0;
    mEnded.notify_all();
}

bool ExportOutcome::WaitForEndUntil(std::chrono::steady_clock::time_point deadline) const
{
    std::unique_lock lock(mMutex);
    return mEnded.wait_until(lock, deadline, [this] { return mHasEnded; });
}

AnalyzerExportState ExportOutcome::GetState() const
{
    const std::lock_guard lock(mMutex);
    return mState;
}

std::string ExportOutcome::GetError() const
{
    const std::lock_guard lock(mMutex);
    return mError;
}
