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

bool ExportOutcome::HasEnded() const
{
    const std::lock_guard lock(mMutex);
    return mHasEnded;
}

// Stamped only while stopping, so that an export that is not cancelled does not read the clock at every write.
void ExportOutcome::EndOwnWrite(bool isStopping)
{
    if (isStopping)
        mLeftOwnWriteAt.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_relaxed);
    mIsInOwnWrite.store(false, std::memory_order_release);
}

std::chrono::steady_clock::time_point ExportOutcome::LeftOwnWriteAt() const
{
    return std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(mLeftOwnWriteAt.load(std::memory_order_relaxed)));
}
