#include "acquisition/devices/firmware/FirmwareImages.h"

#include "foundation/VorskDebug.h"

// The included files are written by cmake/Hardware.cmake.
#include "UsbIds.inc"

namespace {

constexpr const char* kUnprogrammedFirmware[] = {
#include "FIRMWARE_UNPROGRAMMED.inc"
};
constexpr const char* kVorskFirmware[] = {
#include "FIRMWARE_8.inc"
};
constexpr const char* kVorsk16Firmware[] = {
#include "FIRMWARE_16.inc"
};
constexpr std::uint8_t kLowVoltageBitstream[] = {
#include "BITSTREAM_LOW.inc"
};
constexpr std::uint8_t kHighVoltageBitstream[] = {
#include "BITSTREAM_HIGH.inc"
};

struct Hardware {
    UsbDeviceClass mUsbClass;
    HexFileLines mFirmware;
};

Hardware HardwareOf(DeviceType type)
{
    switch (type) {
    case DeviceType::Vorsk:
        return {{kVendorId, kVorskProductId}, kVorskFirmware};
    case DeviceType::Vorsk16:
        return {{kVendorId, kVorsk16ProductId}, kVorsk16Firmware};
    case DeviceType::Unprogrammed:
        return {{kVendorId, kUnprogrammedProductId}, kUnprogrammedFirmware};
    default:
        VORSK_FATAL("Unknown type");
    }
}

} // namespace

UsbDeviceClass FirmwareImages::GetUsbDeviceClass(DeviceType type)
{
    return HardwareOf(type).mUsbClass;
}

HexFileLines FirmwareImages::GetHexFileLines(DeviceType type)
{
    return HardwareOf(type).mFirmware;
}

std::span<const std::uint8_t> FirmwareImages::GetBitstream(bool highVoltage)
{
    if (highVoltage)
        return kHighVoltageBitstream;
    return kLowVoltageBitstream;
}
