#pragma once

#include "foundation/DeviceId.h"
#include "ui/widgets/Popover.h"

#include <memory>

class ChannelPanel;
class DataFacade;
class DeviceSettings;
class DurationEditor;
class PixmapWidget;
class ProductSelector;
class QLayout;
class SampleComboBox;
class VorskStylableLabel;

// The set-up of the next capture: device, sample rate, length, channels, voltage range and LED.
//
// Choices are made on each device's own DeviceSettings. Settings keeps the capture device and its channels for as long
// as the pop-over is open, because the rows and analyzers on screen refer to them. Once it has closed, the stored
// set-up is the one that it showed.
class DeviceSettingsPopover : public Popover {
    Q_OBJECT

public:
    // The facade must have reported its devices.
    DeviceSettingsPopover(QWidget* anchor, std::shared_ptr<DataFacade> dataFacade);

    // Follows a change of the connected devices. The selected one stays selected if it is still there.
    void ActiveDevicesChangedSlot();

signals:
    // The pop-over is closing on another device or other channels than Settings holds. The receiver must apply them.
    void DeviceOrChannelsChanged(const DeviceId& deviceId);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QLayout* CreateHeader();
    QLayout* CreateRateAndDurationRow();
    ProductSelector* CreateSelector();
    void UpdateConnectedDevices(const DeviceId& preferred);
    // Fills the controls for the selected device.
    void Init();
    void UpdateSampleRates();
    bool DiffersFromCaptureSetup() const;
    void StoreForModel() const;

    void SampleRateChanged();
    void VoltageOptionChanged(int index);
    void ColorChanged(int red, int green, int blue);
    void SetCustomColorSlot();
    void Vorsk16LedChanged(int behavior);

    std::shared_ptr<DataFacade> mDataFacade;
    // Of the selected device. It stays usable when the device is unplugged.
    std::shared_ptr<DeviceSettings> mDevice;

    PixmapWidget* mIcon;
    PixmapWidget* mDemonstrationMark;
    VorskStylableLabel* mName;
    SampleComboBox* mSampleRates;
    DurationEditor* mDuration;
    ChannelPanel* mChannels;
    ProductSelector* mSelector = nullptr;
};
