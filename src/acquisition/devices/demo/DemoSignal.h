#pragma once

#include "acquisition/devices/DeviceCallbacks.h"

#include <chrono>

class Simulation;

// The samples of one demonstration capture, in the stream format of a model.
class DemoSignal {
public:
    virtual ~DemoSignal() = default;

    virtual SampleBuffer NextBuffer(Simulation& simulation) = 0;

    // How long after the start the next buffer is due.
    virtual std::chrono::milliseconds GetTimeProduced() const = 0;
};
