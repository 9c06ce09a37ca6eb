#pragma once

#include "acquisition/devices/DeviceCallbacks.h"
#include "acquisition/devices/firmware/FirmwareImages.h"
#include "foundation/DeviceId.h"
#include "foundation/settings/DeviceSettings.h"
#include "platform/usb/UsbEndpoint.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

// The transport of one attached instrument, and the part of its protocol that gets the firmware running.
// Whatever a device can get wrong is a RecoverableException.
class UsbDevice {
public:
    // Runs on the stream thread once per transfer. An IN stream's receiver may take the buffer; an OUT stream's
    // source fills it. A stream that fails ends with one call that has an empty buffer and says why.
    using StreamDataCallback = std::function<void(SampleBuffer& buffer, StreamOutcome failure)>;
    using StreamEventCallback = std::function<void()>;

    // `hexFileLines` must outlive the transport. `onMessage` may be empty.
    UsbDevice(HexFileLines hexFileLines, DeviceType deviceType, DeviceMessageCallback onMessage);
    virtual ~UsbDevice();

    // Opens the device. One without firmware gets it and stays not ready: it restarts and appears under a new path.
    virtual void Init() = 0;

    // Plain bytes on both sides: the scrambling happens in here. Write leaves `bytes` scrambled.
    virtual void Write(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes) = 0;
    virtual void Read(const UsbEndpoint& endpoint, std::span<std::uint8_t> bytes) = 0;

    // Returns at once. An earlier stream must have ended its transfers: stop it and join it first. `onStarted` runs
    // when the transfers are queued and `onEnded` after the last one. Transfers are made smaller than asked where the
    // system could not queue them.
    virtual void StartStream(const UsbEndpoint& endpoint, std::uint32_t transferSize, StreamDataCallback onData,
                             StreamEventCallback onStarted, StreamEventCallback onEnded) = 0;

    // Asks the stream to end, without waiting. For any thread, the stream's own included.
    virtual void SetStreamStopFlags() = 0;
    virtual void JoinStreamThreads() = 0;
    // The same on the way to a new stream, which must not wait forever: every wait of a stream is bounded, so a stream
    // thread that has not ended two seconds after its stop request is a broken invariant, and a fatal error.
    virtual void JoinStreamThreadsBeforeRestart() = 0;

    virtual std::uint32_t ControlRequestOut(std::span<const std::uint8_t> bytes, std::uint8_t request,
                                            std::uint8_t value, std::uint8_t index) = 0;
    virtual std::vector<std::uint8_t> ControlRequestIn(std::uint16_t length, std::uint8_t request, std::uint8_t value,
                                                       std::uint8_t index) = 0;

    // Writes into the microcontroller's memory. Works with or without firmware.
    virtual void DownloadFx2Data(std::uint32_t address, std::span<const std::uint8_t> bytes) = 0;

    std::vector<UsbEndpoint> GetEndpoints() const { return mEndpoints; }
    std::optional<UsbEndpoint> FindEndpoint(std::uint8_t address) const;

    InterfaceType GetInterfaceType() const { return mInterfaceType; }
    bool IsReady() const { return mReady; }

    // Keeps other threads' commands out of a sequence that belongs together, such as a request and its reply.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> LockCommands() { return std::unique_lock(mCommandMutex); }

    // One command on the command pipe; Query also reads its one-byte reply.
    void SendCommand(std::vector<std::uint8_t> command);
    std::uint8_t Query(std::vector<std::uint8_t> command);
    void ReadReply(std::span<std::uint8_t> reply);

    void DownloadFirmware();

    // False when the device has yet to get its firmware. Throws when it runs some other firmware or does not answer.
    bool IsFirmwareDownloaded();

    // The checksum of the microcontroller's memory, both addresses included. Only the unprogrammed device has it.
    std::uint8_t GetDeviceCrc(std::uint16_t firstAddress, std::uint16_t lastAddress);

protected:
    // The firmware half of Init, for a device that is open and has these bulk pipes.
    void BringUp(std::vector<UsbEndpoint> endpoints);
    void TellUser(const std::string& message) const;

private:
    UsbEndpoint GetCommandEndpoint(std::uint8_t address) const;
    // Never false: a device that fails the check is reported to the user, and throws.
    bool IsDeviceResponsive();
    bool ProbeDevice();
    bool VerifyFirmware();
    void HoldCpu();
    void ReleaseCpu();

    const HexFileLines mHexFileLines;
    const DeviceType mDeviceType;
    const DeviceMessageCallback mOnMessage;
    std::vector<UsbEndpoint> mEndpoints;
    InterfaceType mInterfaceType = InterfaceType::FullSpeed;
    bool mReady = false;
    std::recursive_mutex mCommandMutex;
};
