#include "core/files/SessionFileSave.h"

#include "core/files/FileStreams.h"
#include "core/files/SessionFile.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// A file holds the chunks of an array from the one that holds its first element.
template <typename Element>
std::uint64_t StoredBytes(const ChunkedArrayView<Element>& array)
{
    const std::uint64_t firstStored = array.GetBeginning() / kChunkSize * kChunkSize;
    return (array.GetEnd() - firstStored) * sizeof(Element);
}

std::uint64_t StoredBytes(const DeviceCollectionRecord& samples)
{
    std::uint64_t bytes = 0;
    for (const std::shared_ptr<DeviceRecord>& device : samples.mDevices) {
        for (const std::shared_ptr<BitCollectionRecord>& bits : device->mBitCollections) {
            bytes += StoredBytes(bits->mRle7Data) + StoredBytes(bits->mRle15Data) + StoredBytes(bits->mRle31Data) +
                     StoredBytes(bits->mRle63Data) + StoredBytes(bits->mSampleNumberIndexMap);
        }
    }
    return bytes;
}

} // namespace

SessionFileSave::SessionFileSave(std::string path, SessionFileContent content)
    : mPath(std::move(path)), mExpectedBytes(StoredBytes(content.mSamples))
{
    try {
        mThread =
            StartThread("SessionFileSave", std::bind_front(&SessionFileSave::SaveThread, this), std::move(content));
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

SessionFileSave::~SessionFileSave() = default;

double SessionFileSave::GetProgress() const
{
    if (mState != State::Running)
        return 1.0;
    // Ahead of the samples come settings, and after them the analyzers and the annotations.
    constexpr double kMostBeforeTheEnd = 0.99;
    const double written = static_cast<double>(mWrittenBytes.load(std::memory_order_relaxed));
    return std::min(kMostBeforeTheEnd, written / static_cast<double>(std::max<std::uint64_t>(mExpectedBytes, 1)));
}

SessionFileSave::State SessionFileSave::Wait()
{
    if (mThread.joinable())
        mThread.join();
    return mState;
}

void SessionFileSave::SaveThread(std::stop_token stop, SessionFileContent content)
{
    SetThreadName("SessionFileSave");
    try {
        ReplaceFile(mPath, [&content](std::ostream& stream) { WriteSessionFile(stream, std::move(content)); },
                    {.mStop = std::move(stop), .mWrittenBytes = &mWrittenBytes});
        mState = State::Succeeded;
    } catch (const FileWriteCancelled&) {
        mState = State::Cancelled;
    } catch (const std::exception& error) {
        Fail(error.what());
    }
}

void SessionFileSave::Fail(std::string error)
{
    mError = std::move(error);
    mState = State::Failed;
}
