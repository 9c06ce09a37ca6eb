#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/usb/UsbEndpoint.h"

struct libusb_context;
struct libusb_device;
struct libusb_device_handle;

// An open device, made by UsbBus::Open. Several threads may use it at once. Every failure, a time-out and a
// short transfer included, is a UsbError.
class UsbConnection {
public:
    struct ControlRequest {
        std::uint8_t mRequest = 0;
        std::uint16_t mValue = 0;
        std::uint16_t mIndex = 0;
    };

    UsbConnection(std::shared_ptr<libusb_context> context, libusb_device* device);

    // The bulk pipes of the interface's first setting, in the order the device lists them.
    std::vector<UsbEndpoint> GetBulkEndpoints() const;

    // Sends or fills all of `bytes`, as the endpoint's direction says.
    void BulkTransfer(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes, std::chrono::milliseconds timeout);

    void VendorRequestOut(ControlRequest request, std::span<const std::uint8_t> bytes);
    void VendorRequestIn(ControlRequest request, std::span<std::uint8_t> bytes);

    // Clears a stall and restarts the pipe's packet sequence. False when the device refuses.
    bool ResetPipe(const UsbEndpoint& endpoint);

private:
    friend class UsbTransfer;

    void VendorRequest(std::uint8_t direction, ControlRequest request, std::span<std::uint8_t> bytes);

    std::shared_ptr<libusb_context> mContext;
    std::unique_ptr<libusb_device_handle, void (*)(libusb_device_handle*)> mHandle;
};
