#include "acquisition/devices/usb/WindowsUsbDevice.h"

#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/UsbStream.h"
#include "foundation/RecoverableException.h"
#include "foundation/SimpleEncryption.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "platform/usb/UsbConnection.h"
#include "platform/usb/UsbError.h"

#include <chrono>
#include <utility>

using namespace std::chrono_literals;

namespace {

constexpr auto kWriteTimeout = 1000ms;
constexpr auto kReadTimeout = 200ms;
constexpr std::uint8_t kFirmwareLoadRequest = 0xA0;
constexpr auto kStreamJoinDeadline = 2s;

constexpr char kCannotConnectMessage[] =
    "A Vorsk device was found, but there was a problem connecting to it.  Another application may be using it.  "
    "Please let us know if the issue persists.";
constexpr char kNoPermissionMessage[] =
    "A Vorsk device was found, but you do not have permission to open it.  Copy the udev rule 60-vorsk.rules, which "
    "comes with this program, to /etc/udev/rules.d, then unplug and reconnect the device.";

template <class Call>
auto Recoverably(Call call)
{
    try {
        return call();
    } catch (const UsbError& error) {
        VORSK_THROW("%s", error.what());
    }
}

} // namespace

WindowsUsbDevice::WindowsUsbDevice(UsbBus bus, std::string devicePath, DeviceType deviceType, HexFileLines hexFileLines,
                                   DeviceMessageCallback onMessage)
    : UsbDevice(hexFileLines, deviceType, std::move(onMessage)), mBus(std::move(bus)),
      mDevicePath(std::move(devicePath))
{
}

WindowsUsbDevice::~WindowsUsbDevice()
{
    if (mStreamThread.joinable() && mStreamStop.request_stop())
        VORSK_LOG("Warning: ~VorskDevice called when mReadThreadShouldTerminate was false.");
    WindowsUsbDevice::JoinStreamThreads();
    VORSK_LOG("~VorskDevice()");
}

void WindowsUsbDevice::Init()
{
    Open();
    BringUp(Recoverably([this] { return mConnection->GetBulkEndpoints(); }));
}

void WindowsUsbDevice::Open()
{
    try {
        mConnection = mBus.Open(mDevicePath);
    } catch (const UsbError& error) {
        if (error.GetCause() == UsbError::Cause::AccessDenied)
            TellUser(kNoPermissionMessage);
        else if (error.GetCause() != UsbError::Cause::DeviceGone)
            TellUser(kCannotConnectMessage);
        VORSK_THROW("%s", error.what());
    }
}

void WindowsUsbDevice::Write(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes)
{
    VORSK_CHECK(!endpoint.IsIn(), "Attempt to write to an IN endpoint.");
    SimpleEncryption::ScrambleBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Recoverably([&] { mConnection->BulkTransfer(endpoint, bytes, kWriteTimeout); });
}

void WindowsUsbDevice::Read(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes)
{
    VORSK_CHECK(endpoint.IsIn(), "Attempt to read from an OUT endpoint.");
    Recoverably([&] { mConnection->BulkTransfer(endpoint, bytes, kReadTimeout); });
    if (endpoint.mAddress != DeviceProtocol::kStreamIn)
        SimpleEncryption::UnscrambleBytes(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void WindowsUsbDevice::StartStream(const UsbEndpoint& endpoint, std::uint32_t transferSize, StreamDataCallback onData,
                                   StreamEventCallback onStarted, StreamEventCallback onEnded)
{
    VORSK_CHECK(!mStreamInProgress, "Called StartStream when mStreamInProgress was true.");
    VORSK_CHECK(endpoint.IsIn() || onData, "_OnWriteData has not been set and is required.");
    // Its last act, reporting a failure, may still be under way.
    JoinStreamThreadsBeforeRestart();

    const std::lock_guard lock(mStopMutex);
    mStreamStop = {};
    mStreamInProgress = true;
    mStreamIsIn = endpoint.IsIn();
    std::promise<void> done;
    mStreamThreadDone = done.get_future();
    UsbStream stream{endpoint, transferSize, std::move(onData), std::move(onStarted), std::move(onEnded)};
    const char* name = endpoint.IsIn() ? "Read" : "Write";
    try {
        mStreamThread =
            StartThread<std::thread>(name, [this, name, stream = std::move(stream), stop = mStreamStop.get_token(),
                                            done = std::move(done)]() mutable {
                SetThreadName(name);
                ThreadPriority::SetCurrentThreadPriority(ThreadPriority::Level::AboveNormal);
                const StreamOutcome failure = RunUsbStream(*mConnection, stream, stop);
                mStreamInProgress = false;
                if (failure)
                    ReportStreamFailure(stream, *failure);
                done.set_value();
            });
    } catch (const ThreadStartError&) {
        // No stream runs, so the next start must not take one for running.
        mStreamInProgress = false;
        throw;
    }
}

void WindowsUsbDevice::SetStreamStopFlags()
{
    const std::lock_guard lock(mStopMutex);
    mStreamStop.request_stop();
}

void WindowsUsbDevice::JoinStreamThreads()
{
    if (mStreamThread.joinable())
        mStreamThread.join();
}

void WindowsUsbDevice::JoinStreamThreadsBeforeRestart()
{
    if (!mStreamThread.joinable())
        return;
    if (mStreamThreadDone.wait_for(kStreamJoinDeadline) != std::future_status::ready)
        VORSK_FATAL("Failed to join to %s.", mStreamIsIn ? "mReadThread" : "mWriteThread");
    mStreamThread.join();
}

std::uint32_t WindowsUsbDevice::ControlRequestOut(std::span<const std::uint8_t> bytes, std::uint8_t request,
                                                  std::uint8_t value, std::uint8_t index)
{
    Recoverably([&] { mConnection->VendorRequestOut({request, value, index}, bytes); });
    return static_cast<std::uint32_t>(bytes.size());
}

std::vector<std::uint8_t> WindowsUsbDevice::ControlRequestIn(std::uint16_t length, std::uint8_t request,
                                                             std::uint8_t value, std::uint8_t index)
{
    std::vector<std::uint8_t> bytes(length);
    Recoverably([&] { mConnection->VendorRequestIn({request, value, index}, bytes); });
    return bytes;
}

void WindowsUsbDevice::DownloadFx2Data(std::uint32_t address, std::span<const std::uint8_t> bytes)
{
    VORSK_CHECK(address <= UINT16_MAX, "invalid FX2/3 command");
    Recoverably([&] {
        mConnection->VendorRequestOut({kFirmwareLoadRequest, static_cast<std::uint16_t>(address), 0}, bytes);
    });
}
