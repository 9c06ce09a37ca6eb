#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <stop_token>
#include <string>
#include <utility>

// What other threads may know of a run. Its worker writes; the analyzer and the export of its results read.
class RunStatus {
public:
    // `plugin` is DescribePlugin's text for the analyzer of the run.
    explicit RunStatus(std::string plugin = {}) : mPlugin(std::move(plugin)) {}

    const std::string& GetPlugin() const { return mPlugin; }

    // Set before the first frame is added.
    void SetTimeBase(std::uint64_t triggerSample, std::uint32_t sampleRateHz);
    std::uint64_t GetTriggerSample() const { return mTriggerSample; }
    std::uint32_t GetSampleRateHz() const { return mSampleRateHz; }

    // The progress never falls, and only End takes it to 1.
    void RaiseProgress(double share);
    double GetProgress() const { return mProgress; }

    // Set once the run is asked to stop, and never cleared. The cursors and the results calls of its decode watch it.
    // A run that has ended is not stopped: its results stay open to whoever adds to them after its decode, and a stop
    // that comes as its worker winds down makes no difference to them.
    void RequestStop();
    const std::atomic<bool>& StopRequested() const { return mStopRequested; }

    // The first call counts: a run that was given up on may still end later, on its own.
    void End(bool wasStopped, std::string failure);
    bool HasEnded() const { return mProgress == 1.0; }
    void WaitForEnd(std::chrono::milliseconds limit, std::stop_token stop) const;
    void WaitForEndUntil(std::chrono::steady_clock::time_point deadline) const;
    bool WasStopped() const { return mWasStopped; }
    std::string GetFailure() const;

private:
    const std::string mPlugin;
    std::atomic<std::uint64_t> mTriggerSample = 0;
    std::atomic<std::uint32_t> mSampleRateHz = 0;
    std::atomic<double> mProgress = 0;
    std::atomic<bool> mWasStopped = false;
    std::atomic<bool> mStopRequested = false;

    mutable std::mutex mMutex;
    mutable std::condition_variable_any mEnded;
    std::string mFailure;
};
