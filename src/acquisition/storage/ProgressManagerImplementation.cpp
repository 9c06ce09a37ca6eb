#include "acquisition/storage/ProgressManagerImplementation.h"

#include "acquisition/storage/ConditionManager.h"
#include "acquisition/storage/InvalidStoreError.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::uint64_t kNoSample = std::numeric_limits<std::uint64_t>::max();

std::uint64_t SubtractOrZero(std::uint64_t from, std::uint64_t amount)
{
    return from - std::min(from, amount);
}

// A report under an unknown id leaves a record too, but one without a multiplier.
bool IsRegistered(const AlgorithmProgress& algorithm)
{
    return algorithm.mSampleRateMultiplier != 0;
}

} // namespace

ProgressManagerImplementation::ProgressManagerImplementation(ConditionManager* conditionManager)
    : mConditionManager(conditionManager)
{
    Reset();
}

void ProgressManagerImplementation::Reset()
{
    const std::lock_guard lock(mMutex);
    mState.mDataSources.clear();
    mAlgorithms.clear();
    mState.mIsTrigger = false;
    mState.mTriggered = false;
    for (DllSafeCondition* condition : mConditionManager->GetConditions())
        condition->ResetNotified();
}

void ProgressManagerImplementation::RegisterAsDataSource(DeviceId deviceId)
{
    const std::lock_guard lock(mMutex);
    const bool isNew = mState.mDataSources.try_emplace(deviceId).second;
    VORSK_CHECK(isNew, "double registration!");
}

void ProgressManagerImplementation::RegisterAsAlgorithm(std::uint64_t id, bool isTrigger,
                                                        std::uint32_t sampleRateMultiplier)
{
    const std::lock_guard lock(mMutex);
    mState.mInitialProcessedDataAvalible = false;
    AlgorithmProgress& algorithm = mAlgorithms[id];
    VORSK_CHECK(!IsRegistered(algorithm), "double registration!");
    algorithm = {.mIsTrigger = isTrigger, .mSampleRateMultiplier = sampleRateMultiplier};
    mState.mIsTrigger |= isTrigger;
}

void ProgressManagerImplementation::UnregisterAlgorithm(std::uint64_t id)
{
    const std::lock_guard lock(mMutex);
    mAlgorithms.erase(id);
}

void ProgressManagerImplementation::SetCaptureSampleCounts(std::uint64_t preTriggerBufferSize,
                                                           std::uint64_t postTriggerSamples)
{
    const std::lock_guard lock(mMutex);
    mState.mFirstSample = 0;
    mState.mTriggerPending = false;
    mState.mTriggered = false;
    mState.mPreTriggerBufferSize = preTriggerBufferSize;
    mState.mPostTriggerSamples = postTriggerSamples;
    mState.mError = false;
    if (!mState.mIsTrigger)
        SettleTrigger(0);
}

void ProgressManagerImplementation::ReportSamplesCollected(DeviceId deviceId, std::uint64_t samplesCollected)
{
    const std::lock_guard lock(mMutex);
    mState.mDataSources[deviceId].mSamplesCollected = samplesCollected;
    mConditionManager->mMoreUnprocessedDataReadyCondition->Notify();
}

void ProgressManagerImplementation::ReportSamplesProcessed(DeviceId deviceId, std::uint64_t samplesProcessed,
                                                           std::uint64_t memoryBytes)
{
    const std::lock_guard lock(mMutex);
    DataSourceProgress& source = mState.mDataSources[deviceId];
    source.mSamplesProcessed = samplesProcessed;
    source.mMemoryConsumedBytes = memoryBytes;
    mConditionManager->mMoreProcessedDataReadyCondition->Notify();

    const auto hasSamples = [](const auto& entry) { return entry.second.mSamplesProcessed > 0; };
    if (!mState.mInitialProcessedDataAvalible && std::ranges::all_of(mState.mDataSources, hasSamples)) {
        mState.mInitialProcessedDataAvalible = true;
        mConditionManager->mInitialProcessedDataAvalible->Notify();
    }
}

void ProgressManagerImplementation::ReportAlgorithmProgress(std::uint64_t id, std::uint64_t sample)
{
    const std::lock_guard lock(mMutex);
    AlgorithmProgress& algorithm = mAlgorithms[id];
    VORSK_CHECK(!algorithm.mIsTrigger || sample >= algorithm.mProgressSample, "Trigger alg is reporting backwards.");
    algorithm.mProgressSample = sample;
    if (algorithm.mIsTrigger)
        EvaluateTrigger();
}

void ProgressManagerImplementation::ReportTriggerFound(std::uint64_t id, std::uint64_t triggerSample)
{
    const std::lock_guard lock(mMutex);
    AlgorithmProgress& algorithm = mAlgorithms[id];
    algorithm.mProgressSample = triggerSample;
    algorithm.mTriggerSample = triggerSample;
    algorithm.mTriggerFound = true;
    mState.mTriggerPending = true;
    EvaluateTrigger();
}

void ProgressManagerImplementation::SetTargetSample(std::uint64_t sample)
{
    const std::lock_guard lock(mMutex);
    VORSK_CHECK(mState.mTriggered, "Can't call SetTargetSample until after we've triggered");
    mState.mTargetSample = sample;
}

void ProgressManagerImplementation::SetError()
{
    const std::lock_guard lock(mMutex);
    mState.mError = true;
}

void ProgressManagerImplementation::SetError(std::string reason)
{
    const std::lock_guard lock(mMutex);
    mState.mError = true;
    if (mErrorReason.empty())
        mErrorReason = std::move(reason);
}

std::string ProgressManagerImplementation::GetErrorReason() const
{
    const std::lock_guard lock(mMutex);
    return mErrorReason;
}

bool ProgressManagerImplementation::IsTriggered() const
{
    const std::lock_guard lock(mMutex);
    return mState.mTriggered;
}

DataSourceProgress ProgressManagerImplementation::GetDataSourceProgress(DeviceId deviceId) const
{
    const std::lock_guard lock(mMutex);
    return mState.mDataSources.at(deviceId);
}

OverallProgress ProgressManagerImplementation::GetOverallProgress() const
{
    const std::lock_guard lock(mMutex);
    OverallProgress overall{.mSamplesCollected = kNoSample, .mSamplesProcessed = kNoSample};
    for (const auto& [id, source] : mState.mDataSources) {
        overall.mSamplesCollected = std::min(overall.mSamplesCollected, source.mSamplesCollected);
        overall.mSamplesProcessed = std::min(overall.mSamplesProcessed, source.mSamplesProcessed);
        overall.mMemoryConsumedBytes += source.mMemoryConsumedBytes;
    }
    overall.mCollectedFraction = FractionAt(overall.mSamplesCollected);
    overall.mProcessedFraction = FractionAt(overall.mSamplesProcessed);
    return overall;
}

std::uint64_t ProgressManagerImplementation::GetTriggerProgressSample() const
{
    const std::lock_guard lock(mMutex);
    return mState.mTriggered ? mState.mTriggerSample : SlowestTriggerProgress();
}

AlgorithmProgressWithFraction ProgressManagerImplementation::GetAlgorithmProgress(std::uint64_t id) const
{
    const std::lock_guard lock(mMutex);
    const auto found = mAlgorithms.find(id);
    const AlgorithmProgress algorithm = found != mAlgorithms.end() ? found->second : AlgorithmProgress{};
    return {algorithm, FractionAt(algorithm.mProgressSample)};
}

bool ProgressManagerImplementation::HasError() const
{
    const std::lock_guard lock(mMutex);
    return mState.mError;
}

std::uint64_t ProgressManagerImplementation::GetStartingSample() const
{
    const std::lock_guard lock(mMutex);
    return StartingSample();
}

std::uint64_t ProgressManagerImplementation::GetTriggerSample() const
{
    const std::lock_guard lock(mMutex);
    return mState.mTriggerSample;
}

std::uint64_t ProgressManagerImplementation::GetTargetSample() const
{
    const std::lock_guard lock(mMutex);
    return mState.mTargetSample;
}

std::uint64_t ProgressManagerImplementation::GetStartingSampleNative(std::uint64_t id) const
{
    const std::lock_guard lock(mMutex);
    return ToNative(id, StartingSample());
}

std::uint64_t ProgressManagerImplementation::GetTriggerSampleNative(std::uint64_t id) const
{
    const std::lock_guard lock(mMutex);
    return ToNative(id, mState.mTriggerSample);
}

std::uint64_t ProgressManagerImplementation::GetTargetSampleNative(std::uint64_t id) const
{
    const std::lock_guard lock(mMutex);
    return ToNative(id, mState.mTargetSample);
}

ProgressRecord ProgressManagerImplementation::GetRecord() const
{
    const std::lock_guard lock(mMutex);
    return mState;
}

void ProgressManagerImplementation::Restore(ProgressRecord record)
{
    InvalidStoreError::ThrowUnless(!record.mDataSources.empty(), "the capture has no data source");
    InvalidStoreError::ThrowUnless(!record.mTriggered || (record.mFirstSample <= record.mTriggerSample &&
                                                          record.mTriggerSample <= record.mTargetSample),
                                   "the first, trigger and target samples are out of order");
    const std::lock_guard lock(mMutex);
    mState = std::move(record);
}

void ProgressManagerImplementation::LoadDeviceType(DeviceType deviceType)
{
    const std::lock_guard lock(mMutex);
    VORSK_CHECK(mState.mDataSources.size() == 1, "Old files did not support more than 1 data source");
    auto source = mState.mDataSources.extract(mState.mDataSources.begin());
    source.key().mDeviceType = deviceType;
    mState.mDataSources.insert(std::move(source));
}

void ProgressManagerImplementation::RestoreInitialDataFlag(bool available)
{
    const std::lock_guard lock(mMutex);
    mState.mInitialProcessedDataAvalible = available;
}

void ProgressManagerImplementation::EvaluateTrigger()
{
    if (mState.mTriggered || !mState.mTriggerPending)
        return;

    std::uint64_t candidate = kNoSample;
    for (const auto& [id, algorithm] : mAlgorithms) {
        if (algorithm.mTriggerFound)
            candidate = std::min(candidate, algorithm.mTriggerSample);
    }
    // A trigger that has not searched as far as the candidate may still find an earlier one.
    for (const auto& [id, algorithm] : mAlgorithms) {
        if (algorithm.mIsTrigger && algorithm.mProgressSample * algorithm.mSampleRateMultiplier < candidate)
            return;
    }
    SettleTrigger(candidate);
}

void ProgressManagerImplementation::SettleTrigger(std::uint64_t triggerSample)
{
    mState.mTriggerPending = false;
    mState.mTriggered = true;
    mState.mTriggerSample = triggerSample;
    mState.mFirstSample = SubtractOrZero(triggerSample, mState.mPreTriggerBufferSize);
    mState.mTargetSample = triggerSample + std::min(mState.mPostTriggerSamples, kNoSample - triggerSample);
    mConditionManager->mTriggeredCondition->Notify();
}

std::uint64_t ProgressManagerImplementation::SlowestTriggerProgress() const
{
    std::uint64_t slowest = kNoSample;
    for (const auto& [id, algorithm] : mAlgorithms) {
        if (algorithm.mIsTrigger)
            slowest = std::min(slowest, algorithm.mProgressSample);
    }
    return slowest;
}

std::uint64_t ProgressManagerImplementation::StartingSample() const
{
    return mState.mTriggered ? mState.mFirstSample
                             : SubtractOrZero(SlowestTriggerProgress(), mState.mPreTriggerBufferSize);
}

double ProgressManagerImplementation::FractionAt(std::uint64_t sample) const
{
    if (!mState.mTriggered || sample < mState.mTriggerSample)
        return 0.0;
    if (mState.mTargetSample <= mState.mTriggerSample)
        return 1.0;
    return static_cast<double>(sample - mState.mTriggerSample) /
           static_cast<double>(mState.mTargetSample - mState.mTriggerSample);
}

std::uint64_t ProgressManagerImplementation::ToNative(std::uint64_t id, std::uint64_t sample) const
{
    const auto found = mAlgorithms.find(id);
    VORSK_CHECK(found != mAlgorithms.end() && IsRegistered(found->second), "Algorithm not found");
    return sample / found->second.mSampleRateMultiplier;
}
