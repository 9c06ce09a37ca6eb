// A USB stack that does not start, or cannot list its devices.

#include "support/capture/WatchedFacade.h"
#include "support/usb/UsbTestBed.h"

#include <gtest/gtest.h>

#include <atomic>

#include <dlfcn.h>
#include <sys/types.h>

namespace {

constexpr int kInputOutputError = -1;

std::atomic<bool> gStartFails;
std::atomic<int> gListingsToFail;

template <class Function>
Function* FindInLibrary(Function&, const char* name)
{
    return reinterpret_cast<Function*>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The test bed cannot make these two fail, so they stand in front of libusb's own.
extern "C" [[gnu::visibility("default")]] int libusb_init(void* context)
{
    return gStartFails ? kInputOutputError : FindInLibrary(libusb_init, "libusb_init")(context);
}

extern "C" [[gnu::visibility("default")]] ssize_t libusb_get_device_list(void* context, void* list)
{
    if (gListingsToFail == 0)
        return FindInLibrary(libusb_get_device_list, "libusb_get_device_list")(context, list);
    --gListingsToFail;
    return kInputOutputError;
}

TEST(BusFault, WithoutLibusbTheDemonstrationDevicesAppear)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Plug();
    gStartFails = true;
    WatchedFacade facade(DeviceSearch::Usb);
    EXPECT_EQ(facade.AwaitDemonstrationDevices().size(), 2u);
    gStartFails = false;
    EXPECT_EQ(bed.Instrument()->mDownloads, 0u);
}

TEST(BusFault, AFailedListingIsNotTakenForAnUnplug)
{
    UsbTestBed bed(DeviceType::Vorsk);
    bed.Plug();
    WatchedFacade facade(DeviceSearch::Usb);
    facade.AwaitRealDevice();
    const auto reports = facade.GetReports();

    gListingsToFail = 3;
    ASSERT_TRUE(Eventually([] { return gListingsToFail == 0; }));
    EXPECT_EQ(facade.GetReports(), reports);

    bed.Unplug();
    facade.AwaitDemonstrationDevices();
}
