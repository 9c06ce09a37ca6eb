#include "acquisition/devices/usb/UsbStream.h"

#include "acquisition/devices/usb/DeviceProtocol.h"
#include "foundation/RecoverableException.h"
#include "platform/usb/UsbConnection.h"
#include "platform/usb/UsbError.h"
#include "platform/usb/UsbTransfer.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <exception>
#include <new>

using namespace std::chrono_literals;

namespace {

constexpr std::size_t kSlotCount = 10;
constexpr std::uint32_t kMaxTransferSize = UsbTransfer::kMaxBytesInFlight / kSlotCount;
static_assert(kMaxTransferSize % DeviceProtocol::kTransferBlockSize == 0, "a transfer must end on a packet boundary");

constexpr auto kReadPatience = 500ms;
constexpr auto kWritePatience = 200ms;
constexpr auto kStopCheckInterval = 20ms;

class TransferRing {
public:
    TransferRing(UsbConnection& connection, const UsbStream& stream)
        : mConnection(connection), mStream(stream), mSize(std::min(stream.mTransferSize, kMaxTransferSize))
    {
    }

    void QueueAll()
    {
        while (mSlots.size() < kSlotCount)
            Queue(mSlots.emplace_back(mConnection, mStream.mEndpoint));
    }

    void Pump(const std::stop_token& stop)
    {
        for (std::size_t turn = 0; FinishReadOrWrite(mSlots[turn], stop); turn = (turn + 1) % kSlotCount) {
            Slot& slot = mSlots[turn];
            if (mStream.mEndpoint.IsIn() && mStream.mDataCallback)
                mStream.mDataCallback(slot.mBuffer, std::nullopt);
            Queue(slot);
        }
    }

private:
    struct Slot {
        Slot(UsbConnection& connection, const UsbEndpoint& endpoint) : mTransfer(connection, endpoint) {}

        // In this order, so that a transfer in flight is cancelled and awaited before its buffer goes.
        SampleBuffer mBuffer;
        UsbTransfer mTransfer;
    };

    void Queue(Slot& slot)
    {
        slot.mBuffer.resize(mSize);
        if (!mStream.mEndpoint.IsIn())
            mStream.mDataCallback(slot.mBuffer, std::nullopt);
        slot.mTransfer.Start(slot.mBuffer);
    }

    // False when asked to stop. Counting the waits, rather than reading the clock, keeps a pause of this process
    // from being taken for a silent device.
    bool FinishReadOrWrite(Slot& slot, const std::stop_token& stop) const
    {
        const auto patience = mStream.mEndpoint.IsIn() ? kReadPatience : kWritePatience;
        for (auto waited = 0ms; waited < patience; waited += kStopCheckInterval) {
            if (stop.stop_requested())
                return false;
            if (slot.mTransfer.Finish(kStopCheckInterval))
                return true;
        }
        throw UsbError("Bulk transfer timed out");
    }

    UsbConnection& mConnection;
    const UsbStream& mStream;
    const std::uint32_t mSize;
    std::deque<Slot> mSlots;
};

void Notify(const UsbDevice::StreamEventCallback& callback)
{
    if (callback)
        callback();
}

} // namespace

StreamOutcome RunUsbStream(UsbConnection& connection, const UsbStream& stream, const std::stop_token& stop)
{
    TransferRing ring(connection, stream);
    StreamFailure failed = StreamFailure::Device;
    try {
        // Reads wait for the device's first byte; writes must find it listening.
        if (stream.mEndpoint.IsIn()) {
            VORSK_LOG("%s", connection.ResetPipe(stream.mEndpoint) ? "reset worked." : "reset failed.");
            ring.QueueAll();
            Notify(stream.mStreamStartedCallback);
        } else {
            Notify(stream.mStreamStartedCallback);
            ring.QueueAll();
        }
        ring.Pump(stop);
    } catch (const std::bad_alloc&) {
        // A buffer for the next transfer, or the receiver's queue.
        VORSK_LOG("The stream failed: out of memory");
        failed = StreamFailure::OutOfMemory;
    } catch (const std::exception& failure) {
        VORSK_LOG("The stream failed: %s", failure.what());
    }
    const bool stopped = stop.stop_requested();

    try {
        Notify(stream.mStreamEndedCallback);
    } catch (const RecoverableException&) {
        // A device that cannot be told to stop is gone or hung, which its next command will show.
    }
    return stopped ? std::nullopt : StreamOutcome(failed);
}

void ReportStreamFailure(const UsbStream& stream, StreamFailure failure)
{
    if (stream.mDataCallback) {
        SampleBuffer none;
        stream.mDataCallback(none, failure);
    }
}
