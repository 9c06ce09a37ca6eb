#pragma once

#include "acquisition/devices/usb/UsbDevice.h"

#include <cstdint>
#include <optional>
#include <stop_token>

class UsbConnection;

// One run of a stream, from queueing the first transfer to the last callback.
struct UsbStream {
    UsbEndpoint mEndpoint;
    std::uint32_t mTransferSize = 0;
    UsbDevice::StreamDataCallback mDataCallback;
    UsbDevice::StreamEventCallback mStreamStartedCallback;
    UsbDevice::StreamEventCallback mStreamEndedCallback;
};

// The body of the "Read" or "Write" thread: keeps the pipe busy until `stop` is asked or a transfer fails, then runs
// the ended callback. Why it failed when it ended unasked, which the thread then reports through ReportStreamFailure.
StreamOutcome RunUsbStream(UsbConnection& connection, const UsbStream& stream, const std::stop_token& stop);

// The one call with an empty buffer and the failure, through which a failed stream reaches its receiver.
void ReportStreamFailure(const UsbStream& stream, StreamFailure failure);
