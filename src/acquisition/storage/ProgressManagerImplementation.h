#pragma once

#include "acquisition/storage/ProgressManager.h"
#include "foundation/DeviceId.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

class ConditionManager;

// What a session file keeps of a capture's progress, in stored order.
struct ProgressRecord {
    std::uint64_t mFirstSample = 0;
    std::uint64_t mTriggerSample = 0;
    std::uint64_t mTargetSample = 0;
    bool mTriggerPending = false;
    bool mTriggered = false;
    std::uint64_t mPostTriggerSamples = 0;
    std::uint64_t mPreTriggerBufferSize = 0;
    bool mError = false;
    bool mIsTrigger = false;
    bool mInitialProcessedDataAvalible = false;
    std::map<DeviceId, DataSourceProgress> mDataSources;
};

class ProgressManagerImplementation : public ProgressManager {
public:
    // The conditions must outlive this object.
    explicit ProgressManagerImplementation(ConditionManager* conditionManager);

    void Reset() final;
    void RegisterAsDataSource(DeviceId deviceId) override;
    void RegisterAsAlgorithm(std::uint64_t id, bool isTrigger, std::uint32_t sampleRateMultiplier) override;
    void SetCaptureSampleCounts(std::uint64_t preTriggerBufferSize, std::uint64_t postTriggerSamples) override;
    void ReportSamplesCollected(DeviceId deviceId, std::uint64_t samplesCollected) override;
    void ReportSamplesProcessed(DeviceId deviceId, std::uint64_t samplesProcessed, std::uint64_t memoryBytes) override;
    void ReportAlgorithmProgress(std::uint64_t id, std::uint64_t sample) override;
    void ReportTriggerFound(std::uint64_t id, std::uint64_t triggerSample) override;
    void SetTargetSample(std::uint64_t sample) override;
    void SetError() override;
    bool IsTriggered() const override;
    DataSourceProgress GetDataSourceProgress(DeviceId deviceId) const override;
    OverallProgress GetOverallProgress() const override;
    std::uint64_t GetTriggerProgressSample() const override;
    AlgorithmProgressWithFraction GetAlgorithmProgress(std::uint64_t id) const override;
    bool HasError() const override;
    std::uint64_t GetStartingSample() const override;
    std::uint64_t GetTriggerSample() const override;
    std::uint64_t GetTargetSample() const override;
    std::uint64_t GetStartingSampleNative(std::uint64_t id) const override;
    std::uint64_t GetTriggerSampleNative(std::uint64_t id) const override;
    std::uint64_t GetTargetSampleNative(std::uint64_t id) const override;

    // An error whose reason the user is to be told. The first reason stays.
    void SetError(std::string reason);
    // Empty unless one was given.
    std::string GetErrorReason() const;

    // Frees an id for the next object at that address. Stop the algorithm first. An unknown id is ignored.
    void UnregisterAlgorithm(std::uint64_t id);

    ProgressRecord GetRecord() const;
    // Throws InvalidStoreError, and changes nothing, if the record contradicts itself.
    void Restore(ProgressRecord record);
    // Older files store their data source without a device type. There must be exactly one source.
    void LoadDeviceType(DeviceType deviceType);
    // Registering an algorithm clears whether every data source has processed samples, so that the first data of a
    // capture that follows is told again. A loaded capture's data never grows, so its analyzers, registered after the
    // load, put back what the file stored.
    void RestoreInitialDataFlag(bool available);

private:
    // These expect mMutex to be held.
    void EvaluateTrigger();
    void SettleTrigger(std::uint64_t triggerSample);
    std::uint64_t SlowestTriggerProgress() const;
    std::uint64_t StartingSample() const;
    double FractionAt(std::uint64_t sample) const;
    std::uint64_t ToNative(std::uint64_t id, std::uint64_t sample) const;

    mutable std::mutex mMutex;
    ProgressRecord mState;
    std::string mErrorReason;
    std::map<std::uint64_t, AlgorithmProgress> mAlgorithms;
    ConditionManager* mConditionManager;
};
