#include "acquisition/devices/usb/UsbDevice.h"

#include "acquisition/devices/firmware/HexFileHelper.h"
#include "acquisition/devices/usb/DeviceProtocol.h"
#include "foundation/FirmwareConstants.h"
#include "foundation/HighResolutionTimer.h"
#include "foundation/RecoverableException.h"

#include <algorithm>
#include <array>
#include <utility>

using namespace DeviceProtocol;

namespace {

constexpr std::uint16_t kCpuControlRegister = 0xE600;
constexpr std::uint16_t kUsbControlRegister = 0xE680;

// The running firmware changes the memory below this address.
constexpr std::uint32_t kFirstVerifiedAddress = 0x00FF;

constexpr int kProbeAttempts = 5;
constexpr char kReconnectMessage[] = "Please unplug, and then reconnect your device";

InterfaceType InterfaceTypeOf(const std::vector<UsbEndpoint>& endpoints)
{
    const std::uint16_t largest = std::ranges::max(endpoints, {}, &UsbEndpoint::mMaxPacketSize).mMaxPacketSize;
    if (largest >= 1024)
        return InterfaceType::SuperSpeed;
    return largest > 64 ? InterfaceType::HighSpeed : InterfaceType::FullSpeed;
}

} // namespace

UsbDevice::UsbDevice(HexFileLines hexFileLines, DeviceType deviceType, DeviceMessageCallback onMessage)
    : mHexFileLines(hexFileLines), mDeviceType(deviceType), mOnMessage(std::move(onMessage))
{
    VORSK_LOG("");
}

UsbDevice::~UsbDevice()
{
    VORSK_LOG("");
}

std::optional<UsbEndpoint> UsbDevice::FindEndpoint(std::uint8_t address) const
{
    const auto found = std::ranges::find(mEndpoints, address, &UsbEndpoint::mAddress);
    return found == mEndpoints.end() ? std::nullopt : std::optional(*found);
}

UsbEndpoint UsbDevice::GetCommandEndpoint(std::uint8_t address) const
{
    const std::optional<UsbEndpoint> endpoint = FindEndpoint(address);
    VORSK_CHECK(endpoint, "Valid command and or read endpoint(s) not found!");
    return *endpoint;
}

void UsbDevice::SendCommand(std::vector<std::uint8_t> command)
{
    const auto lock = LockCommands();
    Write(GetCommandEndpoint(kCommandOut), command);
}

void UsbDevice::ReadReply(std::span<std::uint8_t> reply)
{
    Read(GetCommandEndpoint(kCommandIn), reply);
}

std::uint8_t UsbDevice::Query(std::vector<std::uint8_t> command)
{
    const auto lock = LockCommands();
    SendCommand(std::move(command));
    std::uint8_t reply = 0;
    ReadReply({&reply, 1});
    return reply;
}

void UsbDevice::TellUser(const std::string& message) const
{
    if (mOnMessage)
        mOnMessage(message);
}

void UsbDevice::BringUp(std::vector<UsbEndpoint> endpoints)
{
    mEndpoints = std::move(endpoints);
    if (mDeviceType == DeviceType::Unprogrammed) {
        DownloadFirmware();
        mReady = true;
    }
    if (IsFirmwareDownloaded())
        mReady = true;
    else
        DownloadFirmware();
}

void UsbDevice::HoldCpu()
{
    DownloadFx2Data(kCpuControlRegister, std::array<std::uint8_t, 1>{0x01});
}

void UsbDevice::ReleaseCpu()
{
    DownloadFx2Data(kUsbControlRegister, std::array<std::uint8_t, 1>{0x00});
    DownloadFx2Data(kCpuControlRegister, std::array<std::uint8_t, 1>{0x00});
}

void UsbDevice::DownloadFirmware()
{
    VORSK_LOG("");
    HighResolutionTimer timer;
    timer.Start();

    HoldCpu();
    for (const HexRecord& record : HexFileHelper::GetDataRecords(mHexFileLines))
        DownloadFx2Data(record.mAddress, record.mData);
    ReleaseCpu();

    VORSK_LOG("Firmware download took %f seconds.", timer.GetElapsedSeconds());
}

bool UsbDevice::IsFirmwareDownloaded()
{
    VORSK_LOG("");
    VORSK_LOG("%zu endpoints", mEndpoints.size());
    if (mEndpoints.empty())
        return false;

    mInterfaceType = InterfaceTypeOf(mEndpoints);
    return IsDeviceResponsive() && (mDeviceType != DeviceType::Unprogrammed || VerifyFirmware());
}

bool UsbDevice::IsDeviceResponsive()
{
    constexpr std::array kExpected = {kCommandOut, kCommandIn, kStreamIn, kStreamOut};
    if (mEndpoints.size() != kExpected.size()) {
        TellUser(kReconnectMessage);
        VORSK_THROW("Endpoint count is not 4.  The device is likely programmed with firmware from a different "
                    "version and must be reconnected.");
    }
    if (!std::ranges::all_of(kExpected, [this](std::uint8_t address) { return FindEndpoint(address).has_value(); })) {
        for (const UsbEndpoint& endpoint : mEndpoints)
            VORSK_LOG("Endpoint: %d", endpoint.mAddress);
        TellUser(kReconnectMessage);
        VORSK_THROW("Device failed 'IsDeviceResponsive' test; incorrect endpoints");
    }

    for (int attempt = 0; attempt < kProbeAttempts; ++attempt) {
        if (ProbeDevice())
            return true;
    }
    TellUser(kReconnectMessage);
    VORSK_THROW("Device is not responsive, please reconnect the device.");
}

bool UsbDevice::ProbeDevice()
{
    try {
        return Query({kProbe, FirmwareConstants::kProbeByte}) == FirmwareConstants::kProbeAnswer;
    } catch (const RecoverableException&) {
        return false;
    }
}

bool UsbDevice::VerifyFirmware()
{
    for (const HexRecord& record : HexFileHelper::GetDataRecords(mHexFileLines)) {
        if (record.mAddress < kFirstVerifiedAddress)
            continue;
        const auto lastAddress = static_cast<std::uint16_t>(record.mAddress + record.mData.size() - 1);
        if (GetDeviceCrc(record.mAddress, lastAddress) != HexFileHelper::ComputeCrc8(record.mData)) {
            HoldCpu();
            ReleaseCpu();
            return false;
        }
    }
    return true;
}

std::uint8_t UsbDevice::GetDeviceCrc(std::uint16_t firstAddress, std::uint16_t lastAddress)
{
    VORSK_CHECK(mDeviceType == DeviceType::Unprogrammed, "Device doesn't support GetMemoryChecksum command");
    return Query(
        {kMemoryChecksum, LowByte(firstAddress), HighByte(firstAddress), LowByte(lastAddress), HighByte(lastAddress)});
}
