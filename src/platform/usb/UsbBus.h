#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class UsbConnection;
struct libusb_context;

struct UsbDeviceClass {
    std::uint16_t mVendorId = 0;
    std::uint16_t mProductId = 0;
};

// The machine's USB devices. Copies share one libusb session, which lasts as long as any copy or connection.
// Every failure is a UsbError.
class UsbBus {
public:
    UsbBus();

    // A path stands for one appearance on the bus: a device that restarts or is plugged in again gets a new one.
    std::vector<std::string> GetDevicePaths(UsbDeviceClass deviceClass) const;

    // Opens the device and claims its first interface for this process alone.
    std::unique_ptr<UsbConnection> Open(const std::string& path) const;

private:
    std::shared_ptr<libusb_context> mContext;
};
