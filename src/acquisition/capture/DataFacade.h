#pragma once

#include "acquisition/devices/DeviceCallbacks.h"
#include "foundation/DeviceId.h"

#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class Capture;
class DataCollector;
class DeviceConfiguration;
class DeviceSettings;
class DevicesManagerInterface;
class DllSafeCondition;
class GenericDevice;
class Vorsk16Device;
class VorskAnalyzerDevice;

// The one object through which the rest of the program reaches the devices. It keeps the list of attached
// devices, attaches the demonstration devices whenever no real one is present, and runs one capture at a time.
//
// The public operations are for the GUI thread. A device can vanish at any moment, so all of them tolerate the
// id of a device that was attached once and is gone now.
class DataFacade : public QObject {
    Q_OBJECT

public:
    using DeviceSearch = ::DeviceSearch;

    // `handShake` is what the receiver of ConnectedDevicesChanged notifies when it has taken the change in.
    explicit DataFacade(std::shared_ptr<DllSafeCondition> handShake);
    ~DataFacade() override;

    // Starts the "USB Connection" thread; the first ConnectedDevicesChanged follows. Once only.
    void BeginConnect(DeviceSearch search = DeviceSearch::Usb);

    // Stops a running capture's device and ends the "USB Connection" thread, even in the middle of a hand-shake.
    // That thread uses Settings, so call this before Settings goes. The destructor calls it too.
    void EndConnect();

    // The devices of the latest report, in order of attachment. From the first report on the list is never empty
    // and never mixes real and demonstration devices.
    std::vector<DeviceId> GetConnectedDeviceIds() const;

    // The id must be that of a demonstration device or of a device seen at some time.
    std::shared_ptr<DeviceConfiguration> GetDeviceConfigurationById(const DeviceId& id) const;

    // The set-up chosen for the device, to be changed in place. A device that has gone keeps its last set-up
    // until it is attached again. Null for a device that has not been attached in this run.
    std::shared_ptr<DeviceSettings> GetDeviceSettings(const DeviceId& id) const;

    // Stores the configurations in Settings, and the second writes the settings file too.
    void StoreDeviceConfigurations();
    void SaveDeviceConfigurations();

    // Applies the LED set-up of the device's configuration.
    void UpdateLed(const DeviceId& id);

    // The id must be that of a 16-channel device. Null when the device has been unplugged meanwhile.
    std::shared_ptr<Vorsk16Device> GetVorsk16DeviceForVoltageChange(const DeviceId& id) const;

    // Creates the capture's sample store and starts its analyzers, its trigger and its device. A device that is
    // gone, fails, or cannot sample as the capture's settings say shows as the error flag of the capture's progress
    // manager. The capture is held weakly. The previous capture must have been ended with StopCollection.
    void StartCollection(const std::shared_ptr<Capture>& capture);

    // Stops the device. On return nothing of the device layer touches the capture or its analyzers any more.
    // Harmless when no capture runs.
    void StopCollection();

    // Stops the latest capture's store workers, analyzers and trigger. It does not stop the device.
    void StopThreads();

signals:
    // Emitted on the "USB Connection" thread, which then waits until the hand-shake condition is notified.
    void ConnectedDevicesChanged();

    // A message for the user, emitted on the "USB Connection" thread without a hand-shake.
    void DeviceMessageSignal(QString message);

    void DataCollectorReadySignal();

private:
    // These run on the "USB Connection" thread.
    void OnInitialEnumerationDone();
    void OnConnect(const DeviceId& id, const std::shared_ptr<GenericDevice>& device);
    void OnDisconnect(const DeviceId& id);
    void OnDeviceMessage(const std::string& message);
    static bool GetVorsk16Use5Volts(const DeviceId& id);
    void AddFakeDevices();
    void RemoveFakeDevices();
    void SettleAndReportDevices();
    void StartDeviceScan();

    void StartCollector(Capture& capture);
    void StartDevice(const std::shared_ptr<VorskAnalyzerDevice>& device, const Capture& capture);
    // Stops the capture's device once, whether its stream thread or the GUI asks first.
    void StopDevice();

    std::shared_ptr<VorskAnalyzerDevice> FindDevice(const DeviceId& id) const;
    std::vector<std::shared_ptr<VorskAnalyzerDevice>> GetDevices() const;
    std::vector<std::shared_ptr<DeviceConfiguration>> GetConfigurations() const;

    const std::shared_ptr<DllSafeCondition> mHandShake;

    // Guards the lists below. Never held while waiting, so any thread may take it at any time.
    mutable std::mutex mListMutex;
    std::vector<std::shared_ptr<DeviceConfiguration>> mDeviceConfigurations;
    std::vector<std::shared_ptr<VorskAnalyzerDevice>> mConnectedDevices;
    std::vector<DeviceId> mConnectedDeviceIds; // as last reported, so never half changed
    std::map<DeviceId, std::shared_ptr<DeviceSettings>> mDeviceSettings;
    bool mEnding = false;

    // Used by the "USB Connection" thread alone.
    bool mInitialEnumerationDone = false;

    // Used by the GUI thread alone.
    std::weak_ptr<Capture> mCollectingSession;
    std::shared_ptr<DataCollector> mDataCollector; // set from the start of a capture to StopCollection

    // Serialises the stop that the stream thread asks for with that of the GUI.
    std::mutex mStopMutex;
    std::shared_ptr<VorskAnalyzerDevice> mCollectingDevice;
    bool mCollectingDeviceStopped = false;

    std::unique_ptr<DevicesManagerInterface> mDevicesManager;
};
