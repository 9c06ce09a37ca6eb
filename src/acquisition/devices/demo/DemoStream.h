#pragma once

#include "acquisition/devices/DeviceCallbacks.h"
#include "acquisition/devices/demo/DemoSignal.h"
#include "acquisition/devices/demo/Simulation.h"

#include <functional>
#include <memory>
#include <mutex>
#include <thread>

// The thread that delivers a demonstration device's buffers at the pace of its sample rate.
// Any thread but that one may start and stop it.
class DemoStream {
public:
    // Called like a USB stream's data callback.
    // A buffer or its traffic that cannot get memory ends the stream with StreamFailure::OutOfMemory.
    using Handler = std::function<void(SampleBuffer& buffer, StreamOutcome failure)>;

    void Start(std::unique_ptr<DemoSignal> signal, Simulation simulation, Handler handler);

    // Waits for the buffer in progress. On return the thread has let go of all that Start gave it.
    void Stop();

private:
    std::mutex mMutex;
    std::jthread mThread;
};
