#include "platform/usb/UsbConnection.h"

#include <utility>

#include "platform/usb/Libusb.h"

namespace {

constexpr int kInterface = 0;
constexpr unsigned kControlTimeoutMs = 5000;

libusb_device_handle* OpenHandle(libusb_device* device)
{
    libusb_device_handle* handle = nullptr;
    CheckUsbCall("libusb_open", libusb_open(device, &handle));
    return handle;
}

} // namespace

UsbConnection::UsbConnection(std::shared_ptr<libusb_context> context, libusb_device* device)
    : mContext(std::move(context)), mHandle(OpenHandle(device), libusb_close)
{
    // Closing the handle gives the interface back.
    CheckUsbCall("libusb_claim_interface", libusb_claim_interface(mHandle.get(), kInterface));
}

std::vector<UsbEndpoint> UsbConnection::GetBulkEndpoints() const
{
    libusb_config_descriptor* descriptor = nullptr;
    CheckUsbCall("libusb_get_active_config_descriptor",
                 libusb_get_active_config_descriptor(libusb_get_device(mHandle.get()), &descriptor));
    const std::unique_ptr<libusb_config_descriptor, void (*)(libusb_config_descriptor*)> configuration(
        descriptor, libusb_free_config_descriptor);
    if (configuration->bNumInterfaces <= kInterface || configuration->interface[kInterface].num_altsetting == 0)
        throw UsbError("The device describes no interface");

    std::vector<UsbEndpoint> endpoints;
    const libusb_interface_descriptor& setting = configuration->interface[kInterface].altsetting[0];
    for (const libusb_endpoint_descriptor& endpoint : std::span(setting.endpoint, setting.bNumEndpoints)) {
        if ((endpoint.bmAttributes & LIBUSB_TRANSFER_TYPE_MASK) == LIBUSB_TRANSFER_TYPE_BULK)
            endpoints.push_back({endpoint.bEndpointAddress, endpoint.wMaxPacketSize});
    }
    return endpoints;
}

void UsbConnection::BulkTransfer(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes,
                                 std::chrono::milliseconds timeout)
{
    int transferred = 0;
    CheckUsbCall("libusb_bulk_transfer",
                 libusb_bulk_transfer(mHandle.get(), endpoint.mAddress, bytes.data(), static_cast<int>(bytes.size()),
                                      &transferred, static_cast<unsigned>(timeout.count())));
    CheckUsbCount("libusb_bulk_transfer", bytes.size(), transferred);
}

void UsbConnection::VendorRequestOut(ControlRequest request, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    VendorRequest(LIBUSB_ENDPOINT_OUT, request, copy);
}

void UsbConnection::VendorRequestIn(ControlRequest request, std::span<std::uint8_t> bytes)
{
    VendorRequest(LIBUSB_ENDPOINT_IN, request, bytes);
}

void UsbConnection::VendorRequest(std::uint8_t direction, ControlRequest request, std::span<std::uint8_t> bytes)
{
    const auto requestType = static_cast<std::uint8_t>(direction | LIBUSB_REQUEST_TYPE_VENDOR);
    const int transferred = CheckUsbCall(
        "libusb_control_transfer",
        libusb_control_transfer(mHandle.get(), requestType, request.mRequest, request.mValue, request.mIndex,
                                bytes.data(), static_cast<std::uint16_t>(bytes.size()), kControlTimeoutMs));
    CheckUsbCount("libusb_control_transfer", bytes.size(), transferred);
}

bool UsbConnection::ResetPipe(const UsbEndpoint& endpoint)
{
    return libusb_clear_halt(mHandle.get(), endpoint.mAddress) == LIBUSB_SUCCESS;
}
