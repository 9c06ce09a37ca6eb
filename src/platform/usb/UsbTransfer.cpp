#include "platform/usb/UsbTransfer.h"

#include <atomic>

#include "platform/usb/Libusb.h"
#include "platform/usb/UsbConnection.h"

using namespace std::chrono_literals;

UsbTransfer::UsbTransfer(UsbConnection& connection, const UsbEndpoint& endpoint)
    : mConnection(connection), mEndpoint(endpoint), mTransfer(libusb_alloc_transfer(0), libusb_free_transfer)
{
    if (!mTransfer)
        throw UsbError("libusb_alloc_transfer failed;");
}

UsbTransfer::~UsbTransfer()
{
    if (!IsCompleted())
        libusb_cancel_transfer(mTransfer.get());
    // A cancelled transfer always completes, also when its device has been unplugged.
    while (!IsCompleted())
        HandleEvents(100ms);
}

void UsbTransfer::Start(std::span<std::uint8_t> buffer)
{
    libusb_fill_bulk_transfer(mTransfer.get(), mConnection.mHandle.get(), mEndpoint.mAddress, buffer.data(),
                              static_cast<int>(buffer.size()), OnCompleted, &mCompleted, 0);
    std::atomic_ref(mCompleted).store(0);
    const int result = libusb_submit_transfer(mTransfer.get());
    if (result != LIBUSB_SUCCESS)
        std::atomic_ref(mCompleted).store(1);
    CheckUsbCall("libusb_submit_transfer", result);
}

bool UsbTransfer::Finish(std::chrono::milliseconds wait)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + wait;
    for (auto left = wait; !IsCompleted() && left > 0ms;
         left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()))
        HandleEvents(left);
    if (!IsCompleted())
        return false;

    if (mTransfer->status != LIBUSB_TRANSFER_COMPLETED)
        throw UsbError(std::string("Bulk transfer failed; ") + libusb_error_name(mTransfer->status));
    CheckUsbCount("Bulk transfer", static_cast<std::size_t>(mTransfer->length), mTransfer->actual_length);
    return true;
}

void UsbTransfer::OnCompleted(libusb_transfer* transfer)
{
    std::atomic_ref(*static_cast<int*>(transfer->user_data)).store(1);
}

bool UsbTransfer::IsCompleted()
{
    return std::atomic_ref(mCompleted).load() != 0;
}

void UsbTransfer::HandleEvents(std::chrono::milliseconds wait)
{
    timeval timeout{};
    timeout.tv_sec = wait.count() / 1000;
    timeout.tv_usec = wait.count() % 1000 * 1000;
    // A failure here (a signal, say) leaves the transfer in flight, and the caller waits on.
    libusb_handle_events_timeout_completed(mConnection.mContext.get(), &timeout, &mCompleted);
}
