#include "acquisition/devices/firmware/FirmwareImages.h"
#include "support/capture/WatchedFacade.h"
#include "support/usb/UsbTestBed.h"
#include "support/widgets/WidgetTest.h"
#include "ui/dialogs/device_setup/DeviceSettingsPopover.h"
#include "ui/dialogs/device_setup/ProductSelector.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <algorithm>

using VoltageChange = WidgetTest;

TEST_F(VoltageChange, ReloadsTheInstrumentAndSurvivesItsBeingUnplugged)
{
    UsbTestBed bed(DeviceType::Vorsk16);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitRealDevice();

    QWidget anchor;
    auto* popover = new DeviceSettingsPopover(&anchor, facade.mFacade);
    anchor.show();
    ShowAndActivate(*popover);
    Settle();
    const auto choose = [popover](const QString& range) {
        const auto buttons = popover->findChildren<VorskStretchableButton*>();
        Click(**std::ranges::find(buttons, range, &VorskStretchableButton::GetText));
    };

    choose("3.6V to 5.0V");
    const Bytes loaded = bed.Instrument()->mBitstream;
    EXPECT_TRUE(std::ranges::equal(loaded, FirmwareImages::GetBitstream(true)));

    // The pop-over hears of it only after the next choice.
    bed.Unplug();
    const std::vector<DeviceId> demonstrations = facade.AwaitDemonstrationDevices();
    choose("1.8V to 3.6V");
    popover->ActiveDevicesChangedSlot();
    Settle();
    EXPECT_EQ(popover->findChild<ProductSelector*>()->GetSelectedDevice(), demonstrations.front());
}
