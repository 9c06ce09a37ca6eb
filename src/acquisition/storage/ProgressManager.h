#pragma once

#include "foundation/DeviceId.h"

#include <cstdint>

struct DataSourceProgress {
    std::uint64_t mSamplesCollected = 0;
    std::uint64_t mSamplesProcessed = 0;
    std::uint64_t mMemoryConsumedBytes = 0;
};

struct AlgorithmProgress {
    std::uint64_t mProgressSample = 0;
    bool mIsTrigger = false;
    bool mTriggerFound = false;
    std::uint64_t mTriggerSample = 0;
    // Capture samples per native sample of the algorithm; 0 for an algorithm that is not registered.
    std::uint32_t mSampleRateMultiplier = 0;
};

// Fractions measure the way from the trigger sample to the target sample. They are 0 until the capture is triggered
// and below the trigger sample, 1 when there is no way to go, and above 1 beyond the target.
struct AlgorithmProgressWithFraction : AlgorithmProgress {
    double mFraction = 0.0;
};

struct OverallProgress {
    // The smallest counts of all data sources; the largest 64-bit value when there is no source.
    std::uint64_t mSamplesCollected = 0;
    std::uint64_t mSamplesProcessed = 0;
    // The sum over all data sources.
    std::uint64_t mMemoryConsumedBytes = 0;
    double mCollectedFraction = 0.0;
    double mProcessedFraction = 0.0;
};

// The id under which a trigger or an analyzer reports: the address of the object.
inline std::uint64_t AlgorithmIdOf(const void* algorithm)
{
    return reinterpret_cast<std::uintptr_t>(algorithm);
}

// Where the devices (data sources) and the trigger and analyzers (algorithms) of one capture report how far they are,
// and where the trigger sample is settled. Every operation may be called from any thread.
// The order of the virtual operations is a binary contract with the plug-ins.
class ProgressManager {
public:
    virtual ~ProgressManager() = default;

    // Forgets the sources, the algorithms, the trigger state and the notifications of the capture's conditions.
    virtual void Reset() = 0;
    // Registering an id twice is a fatal error.
    virtual void RegisterAsDataSource(DeviceId deviceId) = 0;
    virtual void RegisterAsAlgorithm(std::uint64_t id, bool isTrigger, std::uint32_t sampleRateMultiplier) = 0;
    // Register the triggers first: without one, this call triggers the capture at sample 0.
    virtual void SetCaptureSampleCounts(std::uint64_t preTriggerBufferSize, std::uint64_t postTriggerSamples) = 0;

    virtual void ReportSamplesCollected(DeviceId deviceId, std::uint64_t samplesCollected) = 0;
    virtual void ReportSamplesProcessed(DeviceId deviceId, std::uint64_t samplesProcessed,
                                        std::uint64_t memoryBytes) = 0;
    // A trigger must never report a smaller sample than before.
    virtual void ReportAlgorithmProgress(std::uint64_t id, std::uint64_t sample) = 0;
    virtual void ReportTriggerFound(std::uint64_t id, std::uint64_t triggerSample) = 0;
    // Ends the capture early. Only once it is triggered.
    virtual void SetTargetSample(std::uint64_t sample) = 0;
    virtual void SetError() = 0;

    virtual bool IsTriggered() const = 0;
    // Throws std::out_of_range for a source that is not registered.
    virtual DataSourceProgress GetDataSourceProgress(DeviceId deviceId) const = 0;
    virtual OverallProgress GetOverallProgress() const = 0;
    // The trigger sample once triggered; until then, how far the slowest trigger has searched.
    virtual std::uint64_t GetTriggerProgressSample() const = 0;
    virtual AlgorithmProgressWithFraction GetAlgorithmProgress(std::uint64_t id) const = 0;
    virtual bool HasError() const = 0;

    // The capture's first sample once triggered; until then, the oldest sample that can still become part of it.
    virtual std::uint64_t GetStartingSample() const = 0;
    virtual std::uint64_t GetTriggerSample() const = 0;
    virtual std::uint64_t GetTargetSample() const = 0;
    // The same three in the native samples of an algorithm, which must be registered.
    virtual std::uint64_t GetStartingSampleNative(std::uint64_t id) const = 0;
    virtual std::uint64_t GetTriggerSampleNative(std::uint64_t id) const = 0;
    virtual std::uint64_t GetTargetSampleNative(std::uint64_t id) const = 0;

    // The devices have delivered every sample that the capture wants; not all need be encoded yet.
    bool IsFull() const { return IsTriggered() && GetOverallProgress().mSamplesCollected >= GetTargetSample(); }
};
