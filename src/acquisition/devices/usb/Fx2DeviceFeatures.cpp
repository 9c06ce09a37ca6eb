#include "acquisition/devices/usb/Fx2DeviceFeatures.h"

#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/UsbDevice.h"
#include "foundation/FirmwareConstants.h"
#include "foundation/RecoverableException.h"

#include <array>
#include <cinttypes>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxPacketLength = 64;
constexpr int kReadAttempts = 3;
constexpr std::uint8_t kIdAddress = 8;
constexpr std::uint64_t kGeneratedIdMark = std::uint64_t{1} << 63;

using IdBytes = std::array<std::uint8_t, sizeof(std::uint64_t)>;

// A blank or wiped EEPROM reads as all ones or all zeros.
bool IsValidId(std::uint64_t id)
{
    const std::uint64_t upperHalf = id >> 32;
    return upperHalf != 0 && upperHalf != UINT32_MAX;
}

std::vector<std::uint8_t> EepromCommand(std::uint8_t command, const std::array<std::uint8_t, 2>& guard,
                                        std::uint8_t address, std::size_t count)
{
    return {command, guard[0], guard[1], address, static_cast<std::uint8_t>(count)};
}

} // namespace

Fx2DeviceFeatures::Fx2DeviceFeatures(std::shared_ptr<UsbDevice> device) : mDevice(std::move(device)) {}

void Fx2DeviceFeatures::ReadEeprom(std::uint8_t address, std::span<std::uint8_t> bytes)
{
    VORSK_CHECK(bytes.size() <= kMaxPacketLength, "ReadEeprom cannot read this much data %zu", bytes.size());
    const auto lock = mDevice->LockCommands();
    mDevice->SendCommand(
        EepromCommand(DeviceProtocol::kReadEeprom, FirmwareConstants::kEepromReadGuard, address, bytes.size()));
    for (int attempt = 0; attempt < kReadAttempts; ++attempt) {
        try {
            mDevice->ReadReply(bytes);
            return;
        } catch (const RecoverableException&) {
            // The EEPROM is slow after a write; the reply may still come.
        }
    }
    VORSK_THROW("VorskAnalyzerDevice::ReadEeprom failed after 3 tries.");
}

void Fx2DeviceFeatures::WriteEeprom(std::uint8_t address, std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> command =
        EepromCommand(DeviceProtocol::kWriteEeprom, FirmwareConstants::kEepromWriteGuard, address, bytes.size());
    command.insert(command.end(), bytes.begin(), bytes.end());
    VORSK_CHECK(command.size() <= kMaxPacketLength, "WriteEeprom cannot write this much data %zu", command.size());
    mDevice->SendCommand(std::move(command));
}

std::uint64_t Fx2DeviceFeatures::ReadStoredId()
{
    IdBytes bytes{};
    ReadEeprom(kIdAddress, bytes);
    std::uint64_t id = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        id |= std::uint64_t{bytes[i]} << (8 * i);
    return id;
}

std::uint64_t Fx2DeviceFeatures::GetIdFromDevice(bool generate)
{
    const std::uint64_t stored = ReadStoredId();
    if (IsValidId(stored))
        return stored;

    if (generate) {
        const std::uint64_t id = GenerateDeviceId() | kGeneratedIdMark;
        SetIdToDevice(id);
        if (ReadStoredId() == id)
            return id;
    }
    VORSK_THROW("GetIdFromDevice failed;");
}

void Fx2DeviceFeatures::SetIdToDevice(std::uint64_t id)
{
    IdBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(id >> (8 * i));
    WriteEeprom(kIdAddress, bytes);

    const std::uint64_t stored = GetIdFromDevice(false);
    if (stored != id)
        VORSK_THROW("SetIdToDevice failed, %" PRIu64 ", %" PRIu64, id, stored);
}

std::uint64_t Fx2DeviceFeatures::GenerateDeviceId()
{
    // Only the "USB Connection" thread draws from it.
    static std::mt19937 generator(static_cast<std::uint32_t>(std::time(nullptr)));
    const std::uint64_t low = generator();
    const std::uint64_t high = generator();
    return high << 32 | low;
}
