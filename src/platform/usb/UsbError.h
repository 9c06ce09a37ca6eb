#pragma once

#include <stdexcept>
#include <string>

// A USB call that failed. what() names the call and the reason.
class UsbError : public std::runtime_error {
public:
    enum class Cause { AccessDenied, DeviceGone, Other };

    explicit UsbError(const std::string& text, Cause cause = Cause::Other) : std::runtime_error(text), mCause(cause) {}

    Cause GetCause() const { return mCause; }

private:
    Cause mCause;
};
