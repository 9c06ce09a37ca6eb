#include "acquisition/devices/WindowsDevicesManager.h"

#include "acquisition/devices/UnprogrammedDevice.h"
#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/VorskDevice.h"
#include "acquisition/devices/firmware/FirmwareImages.h"
#include "acquisition/devices/usb/WindowsUsbDevice.h"
#include "foundation/RecoverableException.h"
#include "foundation/StoppableSleep.h"
#include "platform/usb/UsbError.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kPollInterval(100);

// How long the first report waits for devices that are restarting with their firmware, or failing.
constexpr int kMaxInitialPasses = 20;

struct BuiltDevice {
    DeviceId mId;
    std::shared_ptr<GenericDevice> mDevice;
};

BuiltDevice BuildDevice(DeviceType type, const std::shared_ptr<UsbDevice>& transport,
                        const Use5VoltsCallback& use5Volts)
{
    if (type == DeviceType::Unprogrammed)
        return {UnprogrammedDevice::kDeviceId, std::make_shared<UnprogrammedDevice>(transport)};

    std::shared_ptr<VorskAnalyzerDevice> model;
    if (type == DeviceType::Vorsk)
        model = std::make_shared<VorskDevice>(transport);
    else
        model = std::make_shared<Vorsk16Device>(transport, use5Volts);
    return {model->GetDeviceId(), model};
}

} // namespace

WindowsDevicesManager::WindowsDevicesManager(DeviceCallbacks callbacks, DeviceSearch search)
    : DevicesManager(std::move(callbacks)), mSearch(search)
{
}

WindowsDevicesManager::~WindowsDevicesManager()
{
    VORSK_LOG("");
    Stop();
}

void WindowsDevicesManager::PollForDevices(const std::stop_token& stop)
{
    OpenBus();
    bool initialEnumerationReported = false;
    int initialPasses = 0;
    do {
        const std::optional<PresentDevices> present = GetAllDevicePaths();
        if (present) {
            // Removals first: a device that was replugged since the last pass has a new path but its old id.
            RemoveMissingDevices(*present);
            AddNewDevices(*present, stop);
        }

        if (!initialEnumerationReported && !stop.stop_requested()) {
            // An empty bus after the first pass may only mean that a device is restarting.
            const bool settled =
                present && (present->empty() ? initialPasses == 0 : present->size() == mDevicePaths.size());
            initialEnumerationReported = settled || ++initialPasses == kMaxInitialPasses;
            if (initialEnumerationReported && mCallbacks.mInitialEnumerationDone)
                mCallbacks.mInitialEnumerationDone();
        }
    } while (SleepUntil(std::chrono::steady_clock::now() + kPollInterval, stop));
}

void WindowsDevicesManager::OpenBus()
{
    if (mSearch != DeviceSearch::Usb)
        return;
    try {
        mBus.emplace();
    } catch (const UsbError& error) {
        VORSK_LOG("No real devices can be used: %s", error.what());
    }
}

std::optional<WindowsDevicesManager::PresentDevices> WindowsDevicesManager::GetAllDevicePaths() const
{
    PresentDevices present;
    if (!mBus)
        return present;
    try {
        for (const DeviceType type : {DeviceType::Unprogrammed, DeviceType::Vorsk, DeviceType::Vorsk16}) {
            for (std::string& path : mBus->GetDevicePaths(FirmwareImages::GetUsbDeviceClass(type)))
                present.push_back({std::move(path), type});
        }
    } catch (const UsbError& error) {
        VORSK_LOG("%s", error.what());
        return std::nullopt;
    }
    return present;
}

void WindowsDevicesManager::RemoveMissingDevices(const PresentDevices& present)
{
    for (const std::string& path : std::set(mOpenedPaths)) {
        if (std::ranges::find(present, path, &PresentDevice::mPath) != present.end())
            continue;
        mOpenedPaths.erase(path);
        if (const auto registered = mDevicePaths.extract(path))
            RemoveDevice(registered.mapped());
    }
}

void WindowsDevicesManager::AddNewDevices(const PresentDevices& present, const std::stop_token& stop)
{
    for (const PresentDevice& candidate : present) {
        if (!stop.stop_requested() && mOpenedPaths.insert(candidate.mPath).second)
            AddNewDevice(candidate);
    }
}

void WindowsDevicesManager::AddNewDevice(const PresentDevice& candidate)
{
    const auto transport =
        std::make_shared<WindowsUsbDevice>(*mBus, candidate.mPath, candidate.mType,
                                           FirmwareImages::GetHexFileLines(candidate.mType), mCallbacks.mDeviceMessage);
    BuiltDevice built;
    try {
        transport->Init();
        if (!transport->IsReady())
            return;
        built = BuildDevice(candidate.mType, transport, mCallbacks.mUse5Volts);
    } catch (const RecoverableException&) {
        if (transport->IsReady() && candidate.mType == DeviceType::Vorsk16)
            VORSK_LOG("Vorsk16 disconnected during Vorsk16 init");
        return;
    }

    if (AddDevice(built.mId, built.mDevice))
        mDevicePaths.emplace(candidate.mPath, built.mId);
    else
        VORSK_LOG("The device at %s is left unused: another one has its id.", candidate.mPath.c_str());
}
