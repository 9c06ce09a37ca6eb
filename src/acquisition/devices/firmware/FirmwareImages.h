#pragma once

#include "foundation/DeviceId.h"
#include "platform/usb/UsbBus.h"

#include <cstdint>
#include <span>

// A firmware image: one Intel-HEX record per line.
using HexFileLines = std::span<const char* const>;

// What the build options say about the hardware: how it is recognised and what it is loaded with.
// The type must be one of the two models or the unprogrammed device.
namespace FirmwareImages {

UsbDeviceClass GetUsbDeviceClass(DeviceType type);
HexFileLines GetHexFileLines(DeviceType type);
std::span<const std::uint8_t> GetBitstream(bool highVoltage);

} // namespace FirmwareImages
