#include "core/export/SliceRing.h"

#include "core/export/ExportOutput.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <algorithm>
#include <limits>
#include <string_view>

namespace {

constexpr std::size_t kEmpty = std::numeric_limits<std::size_t>::max();
// Enough that a worker seldom waits for the writer, few enough that the memory stays small.
constexpr unsigned kBuffersPerWorker = 2;
// More gain little, since the file system takes its share whatever the fill costs.
constexpr unsigned kMostWorkers = 4;

constexpr std::string_view kThreadName = "DataExport fill";

} // namespace

unsigned SliceFillPlan::DefaultWorkerCount()
{
    // One hardware thread is left for the writer.
    return std::min(std::max(std::thread::hardware_concurrency(), 1u) - 1, kMostWorkers);
}

SliceRing::SliceRing(std::size_t sliceCount, std::size_t bufferBytes, unsigned workerCount,
                     const std::function<Filler()>& makeFiller)
    : mSliceCount(sliceCount), mBufferBytes(bufferBytes)
{
    const std::size_t bufferCount = std::max<std::size_t>(workerCount * kBuffersPerWorker, 2);
    for (std::size_t buffer = 0; buffer < bufferCount; ++buffer)
        mBuffers.push_back(std::make_unique_for_overwrite<char[]>(mBufferBytes));
    mFilledSlice.assign(bufferCount, kEmpty);
    mFilledBytes.assign(bufferCount, 0);

    for (unsigned worker = 0; worker < workerCount; ++worker) {
        try {
            mWorkers.push_back(StartThread(kThreadName, [this, fill = makeFiller()](const std::stop_token& stop) {
                SetThreadName(kThreadName);
                ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::Lowest);
                Work(stop, fill);
            }));
        } catch (const ThreadStartError&) {
            // Those that did start fill it all.
            break;
        }
    }
}

SliceRing::~SliceRing()
{
    for (std::jthread& worker : mWorkers)
        worker.request_stop();
}

void SliceRing::WriteInOrder(const std::stop_token& stop, const std::function<void(std::string_view)>& write)
{
    for (std::size_t slice = 0; slice < mSliceCount; ++slice) {
        const std::size_t buffer = slice % mBuffers.size();
        std::size_t bytes = 0;
        {
            std::unique_lock lock(mMutex);
            if (!mChanged.wait(lock, stop, [&] { return mFilledSlice[buffer] == slice || mFailure; }))
                throw ExportCancelled();
            if (mFailure)
                std::rethrow_exception(mFailure);
            bytes = mFilledBytes[buffer];
        }
        write({mBuffers[buffer].get(), bytes});
        {
            const std::scoped_lock lock(mMutex);
            mFilledSlice[buffer] = kEmpty;
            mWrittenCount = slice + 1;
        }
        mChanged.notify_all();
    }
}

void SliceRing::Work(const std::stop_token& stop, const Filler& fill)
{
    try {
        while (true) {
            std::size_t slice = 0;
            {
                std::unique_lock lock(mMutex);
                if (mNextToFill >= mSliceCount || mFailure)
                    return;
                slice = mNextToFill++;
                if (!mChanged.wait(lock, stop, [&] { return slice < mWrittenCount + mBuffers.size(); }))
                    return;
            }
            const std::size_t buffer = slice % mBuffers.size();
            const std::size_t bytes = fill(slice, mBuffers[buffer].get());
            {
                const std::scoped_lock lock(mMutex);
                mFilledSlice[buffer] = slice;
                mFilledBytes[buffer] = bytes;
            }
            mChanged.notify_all();
        }
    } catch (...) {
        {
            const std::scoped_lock lock(mMutex);
            mFailure = std::current_exception();
        }
        mChanged.notify_all();
    }
}
