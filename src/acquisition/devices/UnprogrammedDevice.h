#pragma once

#include "acquisition/devices/GenericDevice.h"
#include "foundation/DeviceId.h"

#include <memory>
#include <utility>

class UsbDevice;

// An instrument that does not know yet which model it is. It gets its firmware and cannot capture.
class UnprogrammedDevice : public GenericDevice {
public:
    static constexpr DeviceId kDeviceId{12345, DeviceType::Unprogrammed};

    explicit UnprogrammedDevice(std::shared_ptr<UsbDevice> usbDevice) : mUsbDevice(std::move(usbDevice)) {}

private:
    std::shared_ptr<UsbDevice> mUsbDevice;
};
