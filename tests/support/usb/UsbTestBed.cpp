#include "support/usb/UsbTestBed.h"

#include "acquisition/devices/firmware/FirmwareImages.h"
#include "foundation/NumberText.h"
#include "support/usb/Umockdev.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

namespace {

std::string Descriptors(const SoftwareInstrument& instrument)
{
    const auto endpoints =
        instrument.mFirmwareRuns ? instrument.mEndpoints : std::vector<SoftwareInstrument::Endpoint>();
    const UsbDeviceClass ids = FirmwareImages::GetUsbDeviceClass(instrument.mType);
    const auto word = [](std::size_t value) { return FormatText("%02zX%02zX", value & 0xFF, value >> 8); };

    std::string hex = "12010002FFFFFF40" + word(ids.mVendorId) + word(ids.mProductId) + "000100000001";
    hex += "0902" + word(18 + 7 * endpoints.size()) + "0101008032";
    hex += FormatText("09040000%02zXFFFFFF00", endpoints.size());
    for (const SoftwareInstrument::Endpoint& endpoint : endpoints)
        hex += FormatText("0705%02X%02X", endpoint.mAddress, endpoint.mIsBulk ? 2 : 3) + word(instrument.mPacketSize) +
               "01";
    return hex;
}

} // namespace

UsbTestBed::UsbTestBed(DeviceType type) : mInstrument(type), mTestbed(umockdev_testbed_new(), g_object_unref)
{
    if (!umockdev_in_mock_environment())
        throw std::runtime_error("Run this program under umockdev-wrapper");
    mHub = std::jthread([this](const std::stop_token& stop) { RunHub(stop); });
}

UsbTestBed::~UsbTestBed()
{
    mHub = {};
    for (const Appearance& appearance : mAppearances)
        umockdev_testbed_detach_ioctl(mTestbed.get(), appearance.mDeviceFile.c_str(), nullptr);
    mTestbed.reset();

    const std::lock_guard lock(mMutex);
    for (const Appearance& appearance : mAppearances)
        EXPECT_EQ(appearance.mNode.GetTransfersInFlight(), 0u) << "transfers were abandoned";
}

void UsbTestBed::Plug()
{
    std::unique_lock lock(mMutex);
    // An appearance must be seen to be over before the power is back.
    mChanged.wait(lock, [this] { return IsBusUpToDate(); });
    mInstrument.mPowered = true;
    mChanged.notify_all();
    const std::size_t appearancesBefore = mAppearances.size();
    mChanged.wait(lock, [&] { return mAppearances.size() > appearancesBefore && IsBusUpToDate(); });
}

void UsbTestBed::Unplug()
{
    std::unique_lock lock(mMutex);
    mInstrument.PowerOff();
    mChanged.notify_all();
    mChanged.wait(lock, [this] { return IsBusUpToDate(); });
}

std::size_t UsbTestBed::GetMostTransfersInFlight()
{
    const std::lock_guard lock(mMutex);
    return mAppearances.back().mNode.GetMostTransfersInFlight();
}

std::string UsbTestBed::GetDeviceFile()
{
    const std::lock_guard lock(mMutex);
    const std::unique_ptr<char, void (*)(void*)> root(umockdev_testbed_get_root_dir(mTestbed.get()), g_free);
    return root.get() + mAppearances.back().mDeviceFile;
}

int UsbTestBed::OnIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, Appearance* appearance)
{
    UsbTestBed& bed = *appearance->mBed;
    std::unique_lock lock(bed.mMutex);
    const UsbfsNode::Result result = appearance->mNode.HandleIoctl(client);
    const bool waiting = result.mError == EAGAIN && appearance->mNode.GetTransfersInFlight() > 0;
    if (appearance->mNode.IsGone())
        bed.mChanged.notify_all();
    lock.unlock();

    // The device file always polls as ready, so a client that waits would otherwise spin.
    if (waiting)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    umockdev_ioctl_client_complete(client, result.mValue, result.mError);
    return TRUE;
}

bool UsbTestBed::IsBusUpToDate()
{
    return mOnBus ? !mAppearances.back().mNode.IsGone() : !mInstrument.mPowered && !mAdding;
}

void UsbTestBed::RunHub(const std::stop_token& stop)
{
    std::unique_lock lock(mMutex);
    while (mChanged.wait(lock, stop, [this] { return !IsBusUpToDate(); })) {
        if (mOnBus)
            RemoveFromBus(lock);
        else
            AddToBus(lock);
        mChanged.notify_all();
    }
}

void UsbTestBed::AddToBus(std::unique_lock<std::mutex>& lock)
{
    // As on a real bus, every appearance has a new address.
    const std::size_t address = mAppearances.size() + 2;
    const std::string path = FormatText("/devices/usb1/1-%zu", address);
    const std::string node = FormatText("bus/usb/001/%03zu", address);
    const std::string description = FormatText(
        "P: %s\nN: %s=00\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\nE: DEVNAME=/dev/%s\n"
        "A: busnum=1\\n\nA: devnum=%zu\\n\nA: speed=480\\n\nA: bConfigurationValue=1\\n\nH: descriptors=%s\n",
        path.c_str(), node.c_str(), node.c_str(), address, Descriptors(mInstrument).c_str());
    Appearance& appearance = mAppearances.emplace_back(Appearance{
        this, "/sys" + path, "/dev/" + node, {umockdev_ioctl_base_new(), g_object_unref}, UsbfsNode(mInstrument)});
    mAdding = true;

    // The test bed's own thread may be waiting for the lock in OnIoctl.
    lock.unlock();
    g_signal_connect(appearance.mHandler.get(), "handle-ioctl", G_CALLBACK(OnIoctl), &appearance);
    EXPECT_TRUE(umockdev_testbed_attach_ioctl(mTestbed.get(), appearance.mDeviceFile.c_str(), appearance.mHandler.get(),
                                              nullptr));
    EXPECT_TRUE(umockdev_testbed_add_from_string(mTestbed.get(), description.c_str(), nullptr));
    // The event of the call above goes out before the device is complete.
    umockdev_testbed_uevent(mTestbed.get(), appearance.mSysfsPath.c_str(), "add");
    lock.lock();
    mAdding = false;
    mOnBus = true;
}

void UsbTestBed::RemoveFromBus(std::unique_lock<std::mutex>& lock)
{
    const std::string path = mAppearances.back().mSysfsPath;
    lock.unlock();
    umockdev_testbed_uevent(mTestbed.get(), path.c_str(), "remove");
    umockdev_testbed_remove_device(mTestbed.get(), path.c_str());
    lock.lock();
    mOnBus = false;
}
