#include "acquisition/devices/DevicesManager.h"

#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/VorskDevice.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"

#include <utility>

DevicesManager::DevicesManager(DeviceCallbacks callbacks) : mCallbacks(std::move(callbacks)) {}

DevicesManager::~DevicesManager() = default;

void DevicesManager::Start()
{
    mPollThread = StartThread("USB Connection", [this](const std::stop_token& stop) {
        SetThreadName("USB Connection");
        PollForDevices(stop);
    });
}

void DevicesManager::Stop()
{
    mPollThread = {};
}

void DevicesManager::AddFakeVorskDevice(const DeviceId& id)
{
    AddFakeDevice(id, std::make_shared<VorskDevice>(id));
}

void DevicesManager::AddFakeVorsk16Device(const DeviceId& id)
{
    AddFakeDevice(id, std::make_shared<Vorsk16Device>(id, mCallbacks.mUse5Volts));
}

void DevicesManager::AddFakeDevice(const DeviceId& id, const std::shared_ptr<GenericDevice>& device)
{
    const bool added = AddDevice(id, device);
    VORSK_CHECK(added, "Can not add fake device, device_id already exists.");
}

void DevicesManager::RemoveFakeDataDevice(const DeviceId& id)
{
    if (const auto model = std::dynamic_pointer_cast<VorskAnalyzerDevice>(Unregister(id)))
        model->Stop();
    ReportRemoval(id);
}

bool DevicesManager::AddDevice(const DeviceId& id, const std::shared_ptr<GenericDevice>& device)
{
    {
        const std::lock_guard lock(mMutex);
        if (!mDevices.emplace(id, device).second)
            return false;
    }
    if (mCallbacks.mConnect)
        mCallbacks.mConnect(id, device);
    return true;
}

void DevicesManager::RemoveDevice(const DeviceId& id)
{
    // A stream that is still running is left to fail, so that its capture hears of it.
    Unregister(id);
    ReportRemoval(id);
}

std::shared_ptr<GenericDevice> DevicesManager::Unregister(const DeviceId& id)
{
    const std::lock_guard lock(mMutex);
    auto entry = mDevices.extract(id);
    VORSK_CHECK(!entry.empty(), "Invalid device_id");
    return std::move(entry.mapped());
}

void DevicesManager::ReportRemoval(const DeviceId& id) const
{
    if (mCallbacks.mDisconnect)
        mCallbacks.mDisconnect(id);
}
