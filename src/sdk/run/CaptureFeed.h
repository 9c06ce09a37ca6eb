#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>

class BitCollection;
class Channel;
class ConditionManager;
class DeviceCollection;
class ProgressManager;
class RunStatus;

// What Analyzer::Init is given.
struct CaptureBinding {
    DeviceCollection* mSamples = nullptr;
    ConditionManager* mConditions = nullptr;
    ProgressManager* mProgress = nullptr;
};

// A run's link to its capture: it waits for samples, knows when the last have come, and reports how far the run is.
// Samples count in stored units. Waiting throws ThreadMustExitException once the run is asked to stop.
class CaptureFeed {
public:
    CaptureFeed(const CaptureBinding& capture, std::uint64_t algorithmId, RunStatus& status, std::stop_token stop);

    // Waits for the trigger, which settles where the capture begins; the run begins there or at `wantedFirstSample`.
    // False when the capture ended without a trigger.
    bool Begin(std::uint64_t wantedFirstSample);

    std::uint64_t FirstSample() const { return mFirstSample; }
    std::uint32_t SampleRateHz() const;

    // By index alone. Throws std::runtime_error when the capture does not have it.
    std::shared_ptr<const BitCollection> FindChannel(const Channel& channel) const;

    // False when the capture ends without making `isReady` true.
    bool WaitUntil(const std::function<bool()>& isReady) const;

    // The run is done with everything before `sample`.
    void ReportReached(std::uint64_t sample);

    // The run is done with everything that the capture holds.
    void ReportAllRead();

    void ThrowIfStopped() const;
    // Set once the run is asked to stop; the cursors watch it.
    const std::atomic<bool>& StopRequested() const;

private:
    bool HasCaptureEnded() const;

    const CaptureBinding mCapture;
    const std::uint64_t mAlgorithmId;
    RunStatus& mStatus;
    const std::stop_token mStop;
    const std::stop_callback<std::function<void()>> mWakeOnStop;
    std::shared_ptr<const BitCollection> mAnyChannel;
    std::uint64_t mFirstSample = 0;
    std::uint64_t mReached = 0;
};
