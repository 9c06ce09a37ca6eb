#pragma once

#include "support/usb/SoftwareInstrument.h"

#include <cstddef>
#include <list>
#include <memory>
#include <optional>

typedef struct _UMockdevIoctlClient UMockdevIoctlClient;
typedef struct _UMockdevIoctlData UMockdevIoctlData;
struct usbdevfs_urb;

// Plays the kernel's part behind the device file of one appearance of an instrument on the bus.
class UsbfsNode {
public:
    struct Result {
        long mValue = 0;
        int mError = 0;
    };

    explicit UsbfsNode(SoftwareInstrument& instrument);

    Result HandleIoctl(UMockdevIoctlClient* client);

    // True once the instrument has lost its power, or restarted with its firmware.
    bool IsGone();

    std::size_t GetMostTransfersInFlight() const { return mMostInFlight; }
    std::size_t GetTransfersInFlight() const { return mPending.size() + mDone.size(); }

private:
    using ClientData = std::unique_ptr<UMockdevIoctlData, void (*)(void*)>;

    // A transfer request and its buffer, both copied from the client and written back when it is reaped.
    struct Urb {
        usbdevfs_urb& Request() const;

        ClientData mRequest;
        ClientData mBuffer;
    };

    static ClientData Resolve(UMockdevIoctlData* parent, std::size_t offset, std::size_t length);
    Result Submit(UMockdevIoctlData* argument);
    Result Discard(UMockdevIoctlData* argument);
    Result Reap(UMockdevIoctlData* argument);
    // False while the instrument has nothing to answer with.
    bool TryToComplete(const Urb& urb);

    SoftwareInstrument& mInstrument;
    const bool mShowsFirmware;
    bool mGone = false;
    std::list<Urb> mPending;
    std::list<Urb> mDone;
    std::size_t mMostInFlight = 0;
};
