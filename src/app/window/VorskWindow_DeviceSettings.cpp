#include "app/window/VorskWindow.h"

#include "app/capture_view/PrimaryDisplay.h"
#include "app/capture_view/StartButton.h"
#include "ui/dialogs/device_setup/DeviceSettingsPopover.h"
#include "ui/widgets/VorskBitmapButton.h"

void VorskWindow::settingsSlot()
{
    VorskBitmapButton* button = mPrimaryDisplay->GetStartButton()->GetSettingsPart();
    if (button->GetForceDown())
        return CloseDeviceSettings();

    auto* popover = new DeviceSettingsPopover(button, mDataFacade);
    connect(this, &VorskWindow::DevicesChangedSiganl, popover, &DeviceSettingsPopover::ActiveDevicesChangedSlot);
    connect(popover, &DeviceSettingsPopover::DeviceOrChannelsChanged, this, [this](const DeviceId& deviceId) {
        mCaptureSetup.ApplyDeviceSettings(deviceId);
        ActiveDeviceChanged();
    });
    connect(popover, &Popover::aboutToHide, button, [button] { button->SetForceDown(false); });
    button->SetForceDown(true);
    popover->show();
}

void VorskWindow::CloseDeviceSettings()
{
    for (DeviceSettingsPopover* popover : findChildren<DeviceSettingsPopover*>())
        popover->close();
}
