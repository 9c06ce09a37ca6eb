#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/usb/UsbEndpoint.h"

class UsbConnection;
struct libusb_transfer;

// One bulk transfer that runs in the background and can be queued again and again. It belongs to one thread.
// Every failure is a UsbError.
class UsbTransfer {
public:
    // The kernel lets all programs together have 16 MiB in flight by default, its own bookkeeping included.
    static constexpr std::uint32_t kMaxBytesInFlight = 15 * 1024 * 1024;

    UsbTransfer(UsbConnection& connection, const UsbEndpoint& endpoint);
    UsbTransfer(const UsbTransfer&) = delete;
    UsbTransfer& operator=(const UsbTransfer&) = delete;

    // Cancels a transfer in flight and waits until the system has let go of its buffer.
    ~UsbTransfer();

    // `buffer` must stay until Finish has returned true or thrown, or this object is gone.
    void Start(std::span<std::uint8_t> buffer);

    // True when the whole buffer has been transferred, false when the transfer is still in flight after `wait`.
    bool Finish(std::chrono::milliseconds wait);

private:
    static void OnCompleted(libusb_transfer* transfer);
    bool IsCompleted();
    void HandleEvents(std::chrono::milliseconds wait);

    UsbConnection& mConnection;
    const UsbEndpoint mEndpoint;
    std::unique_ptr<libusb_transfer, void (*)(libusb_transfer*)> mTransfer;

    // An int because libusb watches it. Set by whichever thread happens to be handling libusb's events.
    int mCompleted = 1;
};
