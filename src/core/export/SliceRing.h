#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>
#include <vector>

// How an output that is filled slice by slice shares the work. The defaults suit the machine.
struct SliceFillPlan {
    static unsigned DefaultWorkerCount();

    std::size_t mSliceBytes = std::size_t{1} << 20;
    unsigned mWorkerCount = DefaultWorkerCount();
};

// Fills the slices of an output on worker threads of the lowest priority and hands them to the caller's thread in
// order. A few buffers go round, so the memory does not grow with the output: a worker waits while the slice it has
// taken on would overwrite one that is not yet written.
class SliceRing {
public:
    // Fills one slice into a buffer of the ring's size and gives the number of bytes kept.
    using Filler = std::function<std::size_t(std::size_t slice, char* buffer)>;

    // Starts the workers, each with a filler of its own from `makeFiller`, which is called on this thread. As many
    // start as the system allows; see GetWorkerCount.
    SliceRing(std::size_t sliceCount, std::size_t bufferBytes, unsigned workerCount,
              const std::function<Filler()>& makeFiller);
    // Stops the workers and waits for them.
    ~SliceRing();

    unsigned GetWorkerCount() const { return static_cast<unsigned>(mWorkers.size()); }

    // Hands every slice to `write`, in order. A stop request ends the wait for a slice with ExportCancelled; a
    // worker's failure comes out here.
    void WriteInOrder(const std::stop_token& stop, const std::function<void(std::string_view)>& write);

private:
    void Work(const std::stop_token& stop, const Filler& fill);

    const std::size_t mSliceCount;
    const std::size_t mBufferBytes;
    std::vector<std::unique_ptr<char[]>> mBuffers;

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    // Guarded by the mutex. Slice i goes into buffer i modulo their number.
    std::size_t mNextToFill = 0;
    std::size_t mWrittenCount = 0;
    std::vector<std::size_t> mFilledSlice;
    std::vector<std::size_t> mFilledBytes;
    std::exception_ptr mFailure;

    // Last, so that they end before what they use goes.
    std::vector<std::jthread> mWorkers;
};
