#pragma once

// Anything that the devices manager keeps.
class GenericDevice {
public:
    GenericDevice() = default;
    GenericDevice(const GenericDevice&) = delete;
    GenericDevice& operator=(const GenericDevice&) = delete;
    virtual ~GenericDevice() = default;
};
