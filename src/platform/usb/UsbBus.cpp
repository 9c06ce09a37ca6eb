#include "platform/usb/UsbBus.h"

#include <span>

#include "platform/usb/Libusb.h"
#include "platform/usb/UsbConnection.h"

namespace {

class DeviceList {
public:
    explicit DeviceList(libusb_context* context)
        : mCount(CheckUsbCall("libusb_get_device_list", static_cast<int>(libusb_get_device_list(context, &mDevices))))
    {
    }
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;
    ~DeviceList() { libusb_free_device_list(mDevices, 1); }

    std::span<libusb_device*> Devices() const { return {mDevices, static_cast<std::size_t>(mCount)}; }

private:
    libusb_device** mDevices = nullptr;
    int mCount;
};

std::string PathOf(libusb_device* device)
{
    return "usb:" + std::to_string(libusb_get_bus_number(device)) + "." +
           std::to_string(libusb_get_device_address(device));
}

} // namespace

UsbBus::UsbBus()
{
    libusb_context* context = nullptr;
    CheckUsbCall("libusb_init", libusb_init(&context));
    mContext.reset(context, libusb_exit);
}

std::vector<std::string> UsbBus::GetDevicePaths(UsbDeviceClass deviceClass) const
{
    std::vector<std::string> paths;
    const DeviceList list(mContext.get());
    for (libusb_device* device : list.Devices()) {
        libusb_device_descriptor descriptor{};
        CheckUsbCall("libusb_get_device_descriptor", libusb_get_device_descriptor(device, &descriptor));
        if (descriptor.idVendor == deviceClass.mVendorId && descriptor.idProduct == deviceClass.mProductId)
            paths.push_back(PathOf(device));
    }
    return paths;
}

std::unique_ptr<UsbConnection> UsbBus::Open(const std::string& path) const
{
    const DeviceList list(mContext.get());
    for (libusb_device* device : list.Devices()) {
        if (PathOf(device) == path)
            return std::make_unique<UsbConnection>(mContext, device);
    }
    throw UsbError("No device at " + path, UsbError::Cause::DeviceGone);
}
