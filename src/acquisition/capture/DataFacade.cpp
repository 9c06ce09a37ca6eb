// The device side of the facade. DataFacadeCollection.cpp has the capture side.

#include "acquisition/capture/DataFacade.h"

#include "acquisition/devices/DevicesManagerInterface.h"
#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/demo/DemoRandom.h"
#include "acquisition/storage/DllSafeCondition.h"
#include "foundation/ThreadStart.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"

#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace {

using Configurations = std::vector<std::shared_ptr<DeviceConfiguration>>;

constexpr std::int32_t kHighVoltageOption = 1;

std::shared_ptr<DeviceConfiguration> FindConfiguration(const Configurations& configurations, const DeviceId& id)
{
    const auto found = std::ranges::find(configurations, id, &DeviceConfiguration::GetDeviceId);
    return found == configurations.end() ? nullptr : *found;
}

// The settings file may hold anything.
Configurations KeepUsable(const Configurations& stored)
{
    Configurations usable;
    for (const auto& configuration : stored) {
        if (configuration && IsCaptureDevice(configuration->GetDeviceType()) &&
            !FindConfiguration(usable, configuration->GetDeviceId()))
            usable.push_back(configuration);
        else
            VORSK_LOG("Dropped a stored device configuration that is repeated or names no model.");
    }
    return usable;
}

// Not 0, which stands for no device, and not shared: a channel names its device by the number alone.
std::uint64_t DrawDemonstrationNumber(const Configurations& configurations, DemoRandom& random)
{
    for (;;) {
        const std::uint64_t number = random.Draw();
        const auto hasNumber = [number](const auto& other) { return other->GetDeviceId().mDeviceId == number; };
        if (number != 0 && std::ranges::none_of(configurations, hasNumber))
            return number;
    }
}

void AddMissingDemonstrations(Configurations& configurations)
{
    // The same numbers on every installation, so that captures made on one fit the devices of another.
    DemoRandom random(1);
    for (const DeviceType type : {DeviceType::Vorsk, DeviceType::Vorsk16}) {
        const auto demonstrates = [type](const auto& other) {
            return other->IsFake() && other->GetDeviceType() == type;
        };
        if (std::ranges::any_of(configurations, demonstrates))
            continue;
        const DeviceId id(DrawDemonstrationNumber(configurations, random), type);
        configurations.push_back(std::make_shared<DeviceConfiguration>(id, true));
        configurations.back()->SetName("Demo " + DeviceSettings::GetFormalNameForDevice(type));
    }
}

// The device's set-up as the user last chose it for its model.
DeviceSettings RestoreSettings(VorskAnalyzerDevice& device)
{
    const DeviceType type = device.GetDeviceId().mDeviceType;
    DeviceSettings settings = device.CreateDeviceSettings();
    if (!settings.LoadSavedDeviceSettings(Settings::GetInstance().GetSavedDeviceSettings(type)))
        VORSK_LOG("failed to load in saved settings, probably a migration change.");
    const SavedDeviceSettings restored = settings.GetSavedDeviceSettings();
    Settings::GetInstance().SetSavedDeviceSettings(type, restored);

    // The user may have chosen the other range while this device was being set up.
    if (auto* const vorsk16 = dynamic_cast<Vorsk16Device*>(&device))
        vorsk16->SetLv33(restored.mSelectedVoltageOption == kHighVoltageOption);
    return settings;
}

void ApplyLedBehavior(Vorsk16Device& device, LedBehavior behavior)
{
    switch (behavior) {
    case LedBehavior::Off:
        return device.SetLed(0);
    case LedBehavior::On:
        return device.SetLed(255);
    case LedBehavior::Dim:
        return device.SetLed(25);
    case LedBehavior::Fade:
        return device.FadeLed();
    }
}

void ApplyLed(VorskAnalyzerDevice& device, const DeviceConfiguration& configuration)
{
    if (device.GetLedType() == LedType::SingleColor) {
        auto* const vorsk16 = dynamic_cast<Vorsk16Device*>(&device);
        VORSK_CHECK(vorsk16, "expecting a Vorsk16!");
        ApplyLedBehavior(*vorsk16, configuration.GetVorsk16LedBehavior());
    } else if (device.GetLedType() == LedType::Rgb) {
        std::uint8_t red = 0;
        std::uint8_t green = 0;
        std::uint8_t blue = 0;
        configuration.GetLedColor(red, green, blue);
        device.SetLedColor(red, green, blue);
    }
}

} // namespace

DataFacade::DataFacade(std::shared_ptr<DllSafeCondition> handShake)
    : mHandShake(std::move(handShake)),
      mDeviceConfigurations(KeepUsable(Settings::GetInstance().GetDeviceConfigurations()))
{
    AddMissingDemonstrations(mDeviceConfigurations);
}

DataFacade::~DataFacade()
{
    EndConnect();
}

void DataFacade::BeginConnect(DeviceSearch search)
{
    VORSK_CHECK(!mDevicesManager, "Can only call DataFacade::BeginConnect once");
    DeviceCallbacks callbacks = {
        .mInitialEnumerationDone = std::bind_front(&DataFacade::OnInitialEnumerationDone, this),
        .mConnect = std::bind_front(&DataFacade::OnConnect, this),
        .mDisconnect = std::bind_front(&DataFacade::OnDisconnect, this),
        .mDeviceMessage = std::bind_front(&DataFacade::OnDeviceMessage, this),
        .mUse5Volts = &DataFacade::GetVorsk16Use5Volts,
    };
    mDevicesManager = std::make_unique<DevicesManagerInterface>(std::move(callbacks), search);
    StartDeviceScan();
}

// Until the scan runs no device is seen, so a scan that cannot start is tried again one scan interval later.
void DataFacade::StartDeviceScan()
{
    constexpr std::chrono::milliseconds kScanInterval{100};
    try {
        mDevicesManager->Start();
    } catch (const ThreadStartError&) {
        QTimer::singleShot(kScanInterval, this, [this] {
            if (!mEnding)
                StartDeviceScan();
        });
    }
}

void DataFacade::EndConnect()
{
    StopCollection();
    if (!mDevicesManager)
        return;
    {
        // Under the lock, so that a report cannot reset the condition after this has notified it.
        const std::lock_guard lock(mListMutex);
        mEnding = true;
        mHandShake->Notify();
    }
    mDevicesManager->Stop();
}

std::vector<DeviceId> DataFacade::GetConnectedDeviceIds() const
{
    const std::lock_guard lock(mListMutex);
    return mConnectedDeviceIds;
}

std::shared_ptr<DeviceConfiguration> DataFacade::GetDeviceConfigurationById(const DeviceId& id) const
{
    const std::lock_guard lock(mListMutex);
    std::shared_ptr<DeviceConfiguration> configuration = FindConfiguration(mDeviceConfigurations, id);
    VORSK_CHECK(configuration, "DeviceConfiguration not found");
    return configuration;
}

std::shared_ptr<DeviceSettings> DataFacade::GetDeviceSettings(const DeviceId& id) const
{
    const std::lock_guard lock(mListMutex);
    const auto found = mDeviceSettings.find(id);
    return found == mDeviceSettings.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<DeviceConfiguration>> DataFacade::GetConfigurations() const
{
    const std::lock_guard lock(mListMutex);
    return mDeviceConfigurations;
}

std::shared_ptr<VorskAnalyzerDevice> DataFacade::FindDevice(const DeviceId& id) const
{
    const std::lock_guard lock(mListMutex);
    const auto found = std::ranges::find(mConnectedDevices, id, &VorskAnalyzerDevice::GetDeviceId);
    return found == mConnectedDevices.end() ? nullptr : *found;
}

std::vector<std::shared_ptr<VorskAnalyzerDevice>> DataFacade::GetDevices() const
{
    const std::lock_guard lock(mListMutex);
    return mConnectedDevices;
}

void DataFacade::StoreDeviceConfigurations()
{
    Settings::GetInstance().SetDeviceConfigurations(GetConfigurations());
}

void DataFacade::SaveDeviceConfigurations()
{
    StoreDeviceConfigurations();
    Settings::GetInstance().Save();
}

void DataFacade::UpdateLed(const DeviceId& id)
{
    if (const std::shared_ptr<VorskAnalyzerDevice> device = FindDevice(id))
        ApplyLed(*device, *GetDeviceConfigurationById(id));
}

std::shared_ptr<Vorsk16Device> DataFacade::GetVorsk16DeviceForVoltageChange(const DeviceId& id) const
{
    VORSK_CHECK(id.mDeviceType == DeviceType::Vorsk16, "");
    return std::dynamic_pointer_cast<Vorsk16Device>(FindDevice(id));
}

bool DataFacade::GetVorsk16Use5Volts(const DeviceId& id)
{
    VORSK_CHECK(id.mDeviceType == DeviceType::Vorsk16, "");
    return Settings::GetInstance().GetSavedDeviceSettings(id.mDeviceType).mSelectedVoltageOption == kHighVoltageOption;
}

void DataFacade::OnDeviceMessage(const std::string& message)
{
    emit DeviceMessageSignal(QString::fromStdString(message));
}

void DataFacade::OnInitialEnumerationDone()
{
    mInitialEnumerationDone = true;
    SettleAndReportDevices();
}

void DataFacade::OnConnect(const DeviceId& id, const std::shared_ptr<GenericDevice>& genericDevice)
{
    const auto device = std::dynamic_pointer_cast<VorskAnalyzerDevice>(genericDevice);
    VORSK_CHECK(device, "unrecognized device connected");

    // The GUI may use the device from the moment it is listed, so it is made ready first.
    const std::shared_ptr<DeviceConfiguration> known = FindConfiguration(GetConfigurations(), id);
    const auto configuration = known ? known : std::make_shared<DeviceConfiguration>(id, false);
    const auto settings = std::make_shared<DeviceSettings>(RestoreSettings(*device));
    if (!device->IsFake())
        ApplyLed(*device, *configuration);
    {
        const std::lock_guard lock(mListMutex);
        if (!known)
            mDeviceConfigurations.push_back(configuration);
        mDeviceSettings[id] = settings;
        mConnectedDevices.push_back(device);
    }

    // Demonstration devices come and go only as part of a change that is reported as a whole.
    if (!device->IsFake())
        SettleAndReportDevices();
}

void DataFacade::OnDisconnect(const DeviceId& id)
{
    const std::shared_ptr<VorskAnalyzerDevice> device = FindDevice(id);
    VORSK_CHECK(device, "device disconnected that was not connected.");
    {
        const std::lock_guard lock(mListMutex);
        std::erase(mConnectedDevices, device);
    }
    if (!device->IsFake())
        SettleAndReportDevices();
}

void DataFacade::AddFakeDevices()
{
    for (const auto& configuration : GetConfigurations()) {
        if (!configuration->IsFake())
            continue;
        if (configuration->GetDeviceType() == DeviceType::Vorsk16)
            mDevicesManager->AddFakeVorsk16Device(configuration->GetDeviceId());
        else
            mDevicesManager->AddFakeVorskDevice(configuration->GetDeviceId());
    }
}

void DataFacade::RemoveFakeDevices()
{
    for (const auto& device : GetDevices()) {
        if (device->IsFake())
            mDevicesManager->RemoveFakeDataDevice(device->GetDeviceId());
    }
}

void DataFacade::SettleAndReportDevices()
{
    if (!mInitialEnumerationDone)
        return;
    if (GetDevices().empty())
        AddFakeDevices();
    else
        RemoveFakeDevices();

    {
        const std::lock_guard lock(mListMutex);
        if (mEnding)
            return;
        mConnectedDeviceIds.clear();
        for (const auto& device : mConnectedDevices)
            mConnectedDeviceIds.push_back(device->GetDeviceId());
        mHandShake->ResetNotified();
    }
    emit ConnectedDevicesChanged();
    mHandShake->WaitUnlessNotified();
}
