#pragma once

// Private to this folder: the rest of the program does not see libusb.

#include <libusb.h>

#include <string>

#include "platform/usb/UsbError.h"

// Passes a libusb result through, or throws UsbError when it is an error code.
inline int CheckUsbCall(const char* call, int result)
{
    if (result >= 0)
        return result;

    UsbError::Cause cause = UsbError::Cause::Other;
    if (result == LIBUSB_ERROR_ACCESS)
        cause = UsbError::Cause::AccessDenied;
    else if (result == LIBUSB_ERROR_NO_DEVICE)
        cause = UsbError::Cause::DeviceGone;
    throw UsbError(std::string(call) + " failed; " + libusb_strerror(result), cause);
}

// A transfer that moves fewer bytes than were asked for has failed.
inline void CheckUsbCount(const char* call, std::size_t expected, int transferred)
{
    if (static_cast<std::size_t>(transferred) != expected)
        throw UsbError(std::string(call) + " failed; " + std::to_string(expected) + ", " + std::to_string(transferred));
}
