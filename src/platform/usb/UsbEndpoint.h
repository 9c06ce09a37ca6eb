#pragma once

#include <cstdint>

// One bulk pipe of a device.
struct UsbEndpoint {
    std::uint8_t mAddress = 0;
    std::uint16_t mMaxPacketSize = 0;

    // True when data flows from the device to the host.
    bool IsIn() const { return (mAddress & 0x80) != 0; }
};
