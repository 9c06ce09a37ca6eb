#pragma once

#include "acquisition/devices/DevicesManager.h"
#include "platform/usb/UsbBus.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// Finds the instruments on the operating system's USB stack by listing it ten times a second.
class WindowsDevicesManager : public DevicesManager {
public:
    WindowsDevicesManager(DeviceCallbacks callbacks, DeviceSearch search);
    ~WindowsDevicesManager() override;

private:
    struct PresentDevice {
        std::string mPath;
        DeviceType mType;
    };
    using PresentDevices = std::vector<PresentDevice>;

    void PollForDevices(const std::stop_token& stop) override;
    void OpenBus();
    // Nothing when the listing fails.
    std::optional<PresentDevices> GetAllDevicePaths() const;
    void RemoveMissingDevices(const PresentDevices& present);
    void AddNewDevices(const PresentDevices& present, const std::stop_token& stop);
    void AddNewDevice(const PresentDevice& candidate);

    const DeviceSearch mSearch;

    // The rest belongs to the "USB Connection" thread.
    std::optional<UsbBus> mBus;
    // The registered devices by their paths.
    std::map<std::string, DeviceId> mDevicePaths;
    // Each path is opened once. A device that failed is left alone until it is plugged in again, and one that was
    // given its firmware comes back under a new path.
    std::set<std::string> mOpenedPaths;
};
