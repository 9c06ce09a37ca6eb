#pragma once

#include "support/usb/SoftwareInstrument.h"
#include "support/usb/UsbfsNode.h"

#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

typedef struct _UMockdevIoctlBase UMockdevIoctlBase;
typedef struct _UMockdevTestbed UMockdevTestbed;

// A USB socket with a software instrument beside it, under the real libusb of this process and of its children.
// The process must run under umockdev-wrapper, as CTest sees to. Make the bed before anything that uses libusb.
class UsbTestBed {
public:
    explicit UsbTestBed(DeviceType type);
    ~UsbTestBed();

    // Both return when the bus shows the change. A plugged instrument starts cold.
    void Plug();
    void Unplug();

    // The instrument, locked for as long as the result lives: `bed.Instrument()->mStreamIsSilent = true;`
    struct LockedInstrument {
        SoftwareInstrument* operator->() const { return mInstrument; }

        std::unique_lock<std::mutex> mLock;
        SoftwareInstrument* mInstrument;
    };
    LockedInstrument Instrument() { return {std::unique_lock(mMutex), &mInstrument}; }

    // Of the instrument's latest appearance.
    std::size_t GetMostTransfersInFlight();
    std::string GetDeviceFile();

private:
    struct Appearance {
        UsbTestBed* mBed;
        std::string mSysfsPath;
        std::string mDeviceFile;
        std::unique_ptr<UMockdevIoctlBase, void (*)(void*)> mHandler;
        UsbfsNode mNode;
    };

    static int OnIoctl(UMockdevIoctlBase* handler, UMockdevIoctlClient* client, Appearance* appearance);

    // The hub thread keeps the bus in step with the instrument.
    void RunHub(const std::stop_token& stop);
    bool IsBusUpToDate();
    void AddToBus(std::unique_lock<std::mutex>& lock);
    void RemoveFromBus(std::unique_lock<std::mutex>& lock);

    std::mutex mMutex;
    std::condition_variable_any mChanged;
    SoftwareInstrument mInstrument;
    std::list<Appearance> mAppearances;
    bool mAdding = false;
    bool mOnBus = false;
    std::unique_ptr<UMockdevTestbed, void (*)(void*)> mTestbed;
    std::jthread mHub;
};
