#include "support/usb/UsbfsNode.h"

#include "support/usb/Umockdev.h"

#include <linux/usbdevice_fs.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

// The default of the kernel's usbfs_memory_mb.
constexpr std::size_t kMemoryLimit = 16 * 1024 * 1024;
constexpr std::size_t kSetupLength = 8;

constexpr UsbfsNode::Result Failure(int error)
{
    return {-1, error};
}

} // namespace

usbdevfs_urb& UsbfsNode::Urb::Request() const
{
    return *reinterpret_cast<usbdevfs_urb*>(mRequest->data);
}

UsbfsNode::UsbfsNode(SoftwareInstrument& instrument) : mInstrument(instrument), mShowsFirmware(instrument.mFirmwareRuns)
{
}

bool UsbfsNode::IsGone()
{
    mGone = mGone || !mInstrument.mPowered || mInstrument.mFirmwareRuns != mShowsFirmware;
    return mGone;
}

UsbfsNode::ClientData UsbfsNode::Resolve(UMockdevIoctlData* parent, std::size_t offset, std::size_t length)
{
    return {umockdev_ioctl_data_resolve(parent, offset, length, nullptr), g_object_unref};
}

UsbfsNode::Result UsbfsNode::HandleIoctl(UMockdevIoctlClient* client)
{
    const unsigned long request = umockdev_ioctl_client_get_request(client);
    UMockdevIoctlData* const argument = umockdev_ioctl_client_get_arg(client);
    if (request == USBDEVFS_REAPURBNDELAY)
        return Reap(argument);
    if (IsGone())
        return Failure(ENODEV);

    switch (request) {
    case USBDEVFS_GET_CAPABILITIES: {
        const std::uint32_t capabilities = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM |
                                           USBDEVFS_CAP_BULK_SCATTER_GATHER | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
        std::memcpy(Resolve(argument, 0, sizeof capabilities)->data, &capabilities, sizeof capabilities);
        return {};
    }
    case USBDEVFS_CLAIMINTERFACE:
        return mInstrument.Claim() ? Result{} : Failure(IsGone() ? ENODEV : EBUSY);
    case USBDEVFS_RELEASEINTERFACE:
    case USBDEVFS_CLEAR_HALT:
        return {};
    case USBDEVFS_SUBMITURB:
        return Submit(argument);
    case USBDEVFS_DISCARDURB:
        return Discard(argument);
    default:
        return Failure(ENOTTY);
    }
}

UsbfsNode::Result UsbfsNode::Submit(UMockdevIoctlData* argument)
{
    Urb urb{Resolve(argument, 0, sizeof(usbdevfs_urb)), {nullptr, g_object_unref}};
    const auto length = static_cast<std::size_t>(urb.Request().buffer_length);
    std::size_t memory = length;
    for (const std::list<Urb>* queue : {&mPending, &mDone}) {
        for (const Urb& other : *queue)
            memory += static_cast<std::size_t>(other.Request().buffer_length);
    }
    if (memory > kMemoryLimit)
        return Failure(ENOMEM);

    urb.mBuffer = Resolve(urb.mRequest.get(), offsetof(usbdevfs_urb, buffer), length);
    // Commands and replies complete at once, so that a busy machine cannot make them time out. The stream is served
    // when the client comes to reap.
    const bool done = urb.Request().endpoint != 0x82 && TryToComplete(urb);
    (done ? mDone : mPending).push_back(std::move(urb));
    mMostInFlight = std::max(mMostInFlight, mPending.size());
    return {};
}

bool UsbfsNode::TryToComplete(const Urb& urb)
{
    usbdevfs_urb& request = urb.Request();
    std::span<std::uint8_t> data(urb.mBuffer->data, static_cast<std::size_t>(request.buffer_length));
    bool accepted = true;
    if (request.type == USBDEVFS_URB_TYPE_CONTROL) {
        accepted = mInstrument.Control(data.first<kSetupLength>(), data.subspan(kSetupLength));
        data = data.subspan(kSetupLength);
    } else if ((request.endpoint & 0x80) == 0) {
        accepted = mInstrument.Write(request.endpoint, data);
    } else if (const std::optional<std::size_t> count = mInstrument.Read(request.endpoint, data)) {
        data = data.first(*count);
    } else {
        return false;
    }
    request.status = accepted ? 0 : IsGone() ? -ESHUTDOWN : -EPIPE;
    request.actual_length = accepted ? static_cast<int>(data.size()) : 0;
    return true;
}

UsbfsNode::Result UsbfsNode::Discard(UMockdevIoctlData* argument)
{
    gulong address = 0;
    std::memcpy(&address, argument->data, sizeof address);
    const auto urb = std::ranges::find(mPending, address, [](const Urb& each) { return each.mRequest->client_addr; });
    if (urb == mPending.end())
        return Failure(EINVAL);
    urb->Request().status = -ENOENT;
    mDone.splice(mDone.end(), mPending, urb);
    return {};
}

UsbfsNode::Result UsbfsNode::Reap(UMockdevIoctlData* argument)
{
    if (!IsGone() && mDone.empty() && !mPending.empty() && TryToComplete(mPending.front()))
        mDone.splice(mDone.end(), mPending, mPending.begin());
    if (IsGone()) {
        for (const Urb& urb : mPending)
            urb.Request().status = -ESHUTDOWN;
        mDone.splice(mDone.end(), mPending);
    }
    if (mDone.empty())
        return Failure(IsGone() ? ENODEV : EAGAIN);

    umockdev_ioctl_data_set_ptr(Resolve(argument, 0, sizeof(void*)).get(), 0, mDone.front().mRequest.get());
    mDone.pop_front();
    return {};
}
