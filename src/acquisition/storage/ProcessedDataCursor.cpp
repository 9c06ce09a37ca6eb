#include "acquisition/storage/ProcessedDataCursor.h"

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ConditionManager.h"
#include "acquisition/storage/ProgressManager.h"
#include "foundation/ThreadMustExitException.h"

#include <algorithm>
#include <utility>

// Tries the snapshot in hand, then the newest one, and only then waits.
template <typename Predicate>
bool ProcessedDataCursor::LookThenWaitOnce(bool report, Predicate isReady)
{
    if (isReady())
        return true;

    const auto exitIfStopped = [this] {
        if (*mStopFlag)
            throw ThreadMustExitException();
    };
    DllSafeCondition& moreData = *mConditionManager->mMoreProcessedDataReadyCondition;
    const std::uint64_t notifications = moreData.GetNotificationCount();
    RefreshSnapshot();
    if (isReady())
        return true;
    exitIfStopped();

    if (report)
        mProgressManager->ReportAlgorithmProgress(mAlgorithmId, mSnapshot.mEndingSample);
    moreData.TimedWaitSince(notifications, kCaptureWaitStepMs);
    exitIfStopped();
    RefreshSnapshot();
    return isReady();
}

void ProcessedDataCursor::Bind(std::shared_ptr<const BitCollection> collection, ConditionManager* conditionManager,
                               ProgressManager* progressManager, std::uint64_t algorithmId,
                               const std::atomic<bool>* stopFlag)
{
    mCollection = std::move(collection);
    mConditionManager = conditionManager;
    mProgressManager = progressManager;
    mAlgorithmId = algorithmId;
    mStopFlag = stopFlag;
    mFindResults = {};
    mOnUnseenTransition = false;
    RefreshSnapshot();
}

void ProcessedDataCursor::MoveToSample(std::uint64_t sample, bool report)
{
    WaitUntilSampleProcessed(sample, report);
    mSnapshot.MoveToSample(mFindResults, std::max(sample, mSnapshot.mBeginningSample));
    mOnUnseenTransition = false;
}

void ProcessedDataCursor::WaitUntilSampleProcessed(std::uint64_t sample, bool report)
{
    while (!LookThenWaitOnce(report, [&] { return sample < mSnapshot.mEndingSample; })) {
    }
}

void ProcessedDataCursor::RefreshSnapshot()
{
    mSnapshot = mCollection->GetSnapshot();
    if (mSnapshot.mEndingSample == 0)
        return;

    const FindResults old = mFindResults;
    mFindResults = BitCollection::GetSample(std::max(old.mSample, mSnapshot.mBeginningSample), mSnapshot);
    // Without a pre-trigger buffer, everything up to the reported end is freed, and the very next sample may be an
    // edge.
    if (old.mInitialized && mFindResults.mSample != old.mSample)
        mOnUnseenTransition = mFindResults.mRunStartSample == mFindResults.mSample;
}

bool ProcessedDataCursor::NextRightTransitionExists(bool report)
{
    return LookThenWaitOnce(report, [this] { return IsTransitionInSight(); });
}

std::uint64_t ProcessedDataCursor::WaitForNextRightTransition(bool report)
{
    while (!NextRightTransitionExists(report)) {
    }
    std::uint64_t transition = mFindResults.mSample;
    if (!mOnUnseenTransition)
        BitCollection::WithoutMovingGetNextRightTransitionIfExists(transition, mFindResults, mSnapshot);
    return transition;
}

bool ProcessedDataCursor::MoveRightUntilBitChanges(bool wait, bool report)
{
    if (!IsTransitionInSight()) {
        if (wait)
            WaitForNextRightTransition(report);
        else
            RefreshSnapshot();
    }
    return IsTransitionInSight() && (std::exchange(mOnUnseenTransition, false) ||
                                     BitCollection::MoveRightUntilBitChanges(mFindResults, mSnapshot));
}

bool ProcessedDataCursor::IsTransitionInSight() const
{
    return mOnUnseenTransition || mFindResults.mInStoredRuns;
}
