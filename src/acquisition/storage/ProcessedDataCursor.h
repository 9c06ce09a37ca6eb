#pragma once

#include "acquisition/storage/BitCollectionSnapshot.h"

#include <atomic>
#include <cstdint>
#include <memory>

class BitCollection;
class ConditionManager;
class ProgressManager;

// Follows one channel of a running capture forwards, in stored units, waiting for samples that are not there yet.
//
// With `report`, the end of the processed samples is reported as the algorithm's progress before each wait. A waiting
// cursor throws ThreadMustExitException once the stop flag is set; notify mMoreProcessedDataReadyCondition after
// setting it to end the wait at once. Data that is already there is never waited for, so the owner looks at the flag
// between moves too.
class ProcessedDataCursor {
public:
    // The managers and the flag must outlive the cursor. It starts at the channel's first readable sample.
    void Bind(std::shared_ptr<const BitCollection> collection, ConditionManager* conditionManager,
              ProgressManager* progressManager, std::uint64_t algorithmId, const std::atomic<bool>* stopFlag);

    // A sample that has been freed meanwhile gives the first readable one.
    void MoveToSample(std::uint64_t sample, bool report);
    void WaitUntilSampleProcessed(std::uint64_t sample, bool report);
    // Takes in what has been processed since. If the position has been freed, moves to the first readable sample.
    void RefreshSnapshot();

    // Waits at most once, for up to 250 ms.
    bool NextRightTransitionExists(bool report);
    // The sample of the next transition. Does not move.
    std::uint64_t WaitForNextRightTransition(bool report);
    // To the next transition. False only without `wait`, when none has been processed yet.
    bool MoveRightUntilBitChanges(bool wait, bool report);

    std::uint64_t GetCurrentSample() const { return mFindResults.mSample; }
    int GetBit() const { return mFindResults.mBit; }
    // Since when the channel has had this level; exact even if those samples have been freed.
    std::uint64_t GetRunStartSample() const { return mFindResults.mRunStartSample; }

private:
    bool IsTransitionInSight() const;
    template <typename Predicate>
    bool LookThenWaitOnce(bool report, Predicate isReady);

    std::shared_ptr<const BitCollection> mCollection;
    BitCollectionSnapshot mSnapshot;
    ConditionManager* mConditionManager = nullptr;
    ProgressManager* mProgressManager = nullptr;
    std::uint64_t mAlgorithmId = 0;
    FindResults mFindResults;
    // Freeing has pushed the position onto a transition that the owner has not been told of yet.
    bool mOnUnseenTransition = false;
    const std::atomic<bool>* mStopFlag = nullptr;
};
