#pragma once

#include "acquisition/devices/usb/UsbDevice.h"
#include "platform/usb/UsbBus.h"

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

// The transport over the operating system's USB stack.
class WindowsUsbDevice : public UsbDevice {
public:
    // Nothing touches the device until Init.
    WindowsUsbDevice(UsbBus bus, std::string devicePath, DeviceType deviceType, HexFileLines hexFileLines,
                     DeviceMessageCallback onMessage);
    ~WindowsUsbDevice() override;

    void Init() override;
    void Write(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes) override;
    void Read(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes) override;
    void StartStream(const UsbEndpoint& endpoint, std::uint32_t transferSize, StreamDataCallback onData,
                     StreamEventCallback onStarted, StreamEventCallback onEnded) override;
    void SetStreamStopFlags() override;
    void JoinStreamThreads() override;
    void JoinStreamThreadsBeforeRestart() override;
    std::uint32_t ControlRequestOut(std::span<const std::uint8_t> bytes, std::uint8_t request, std::uint8_t value,
                                    std::uint8_t index) override;
    std::vector<std::uint8_t> ControlRequestIn(std::uint16_t length, std::uint8_t request, std::uint8_t value,
                                               std::uint8_t index) override;
    void DownloadFx2Data(std::uint32_t address, std::span<const std::uint8_t> bytes) override;

private:
    void Open();

    const UsbBus mBus;
    const std::string mDevicePath;
    std::unique_ptr<UsbConnection> mConnection;

    // Each stream has a stop request of its own, so none is lost and none is left over for the next.
    std::mutex mStopMutex;
    std::stop_source mStreamStop;

    // Set by StartStream; the stream thread clears it once its transfers and its ended callback are over, before it
    // reports a failure.
    std::atomic<bool> mStreamInProgress = false;
    std::thread mStreamThread;
    bool mStreamIsIn = true;
    // Ready when the stream thread has nothing left to run: a thread cannot be joined with a deadline.
    std::future<void> mStreamThreadDone;
};
