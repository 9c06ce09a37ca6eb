#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>

class Capture;
class TriggerCondition;
class TriggerSettings;

// Finds trigger events in a capture: the first one on a thread of its own while the samples arrive, and the next or
// previous one on request afterwards. All operations belong to the GUI thread.
class Trigger {
public:
    // The capture owns its trigger, and so outlives it.
    Trigger(const Capture& capture, std::shared_ptr<TriggerSettings> settings);
    ~Trigger();

    // The settings stay shared with the caller. A running search keeps the copy that it took when it started.
    void SetTriggerSettings(std::shared_ptr<TriggerSettings> settings);

    // Whether a trigger channel is set and is one of the capture's. Required channels that it lacks are ignored.
    bool IsTriggerChannelSet() const;

    // The id under which the search reports to the capture's progress manager.
    std::uint64_t GetAlgorithmId() const;

    // Starts the "Trigger" thread, at most once. It needs IsTriggerChannelSet, the sample store, and the registration
    // of GetAlgorithmId as a trigger algorithm. The thread ends by itself when it has reported an event.
    void Start();
    // Ends and joins the thread, whatever it waits for. Harmless without one.
    void Stop();

    // Given `resumeFrom`, the two searches below pass no more edges than this. If they give up, they return false and
    // say there from which sample to go on.
    static constexpr std::uint64_t kEdgesPerSlice = 1 << 18;

    // The first matching edge after `from`; for a pulse, the edge that ends it.
    bool GetNextEvent(std::uint64_t from, std::uint64_t& event,
                      std::optional<std::uint64_t>* resumeFrom = nullptr) const;
    // The last sample before the nearest matching edge at or before `from`; for a pulse, before the edge that begins
    // it.
    bool GetPreviousEvent(std::uint64_t from, std::uint64_t& event,
                          std::optional<std::uint64_t>* resumeFrom = nullptr) const;

private:
    struct Cursors;

    TriggerCondition MakeCondition() const;
    Cursors InitTrigger(const TriggerCondition& condition) const;
    void WorkerThread(const TriggerCondition& condition);

    const Capture& mCapture;
    std::shared_ptr<TriggerSettings> mTriggerSettings;
    std::atomic<bool> mStopRequested = false;
    std::thread mWorkerThread;
};
