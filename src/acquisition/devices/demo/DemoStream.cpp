#include "acquisition/devices/demo/DemoStream.h"

#include "foundation/StoppableSleep.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <new>
#include <stop_token>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;

void FakeReadThread(const std::stop_token& stop, const std::unique_ptr<DemoSignal>& signal, Simulation simulation,
                    const DemoStream::Handler& handler)
{
    SetThreadName("Demonstration");
    const Clock::time_point start = Clock::now();
    try {
        do {
            SampleBuffer buffer = signal->NextBuffer(simulation);
            handler(buffer, std::nullopt);
        } while (SleepUntil(start + signal->GetTimeProduced(), stop));
    } catch (const std::bad_alloc&) {
        SampleBuffer none;
        handler(none, StreamFailure::OutOfMemory);
    }
}

} // namespace

void DemoStream::Start(std::unique_ptr<DemoSignal> signal, Simulation simulation, Handler handler)
{
    Stop();
    const std::lock_guard lock(mMutex);
    mThread =
        StartThread("Demonstration", FakeReadThread, std::move(signal), std::move(simulation), std::move(handler));
}

void DemoStream::Stop()
{
    const std::lock_guard lock(mMutex);
    mThread = {};
}
