#include "acquisition/devices/usb/FpgaDeviceFeatures.h"

#include "acquisition/devices/usb/DeviceProtocol.h"
#include "acquisition/devices/usb/UsbDevice.h"
#include "foundation/HighResolutionTimer.h"
#include "foundation/VorskDebug.h"

#include <utility>
#include <vector>

using namespace DeviceProtocol;

namespace {

// With its two header bytes a section fills one 64-byte packet.
constexpr std::size_t kSectionLength = 62;

// The second byte of a register command.
constexpr std::uint8_t kOneRegister = 1;

} // namespace

FpgaDeviceFeatures::FpgaDeviceFeatures(std::shared_ptr<UsbDevice> device) : mDevice(std::move(device)) {}

void FpgaDeviceFeatures::DownloadBitstream(std::span<const std::uint8_t> bitstream)
{
    HighResolutionTimer timer;
    timer.Start();

    const auto lock = mDevice->LockCommands();
    BeginConfiguration();
    unsigned fullSections = 0;
    for (; bitstream.size() > kSectionLength; bitstream = bitstream.subspan(kSectionLength), ++fullSections)
        WriteConfigurationData(bitstream.first(kSectionLength));
    if (!bitstream.empty())
        WriteConfigurationData(bitstream);

    VORSK_LOG("Bitstream download took %f seconds, over %u sections.", timer.GetElapsedSeconds(), fullSections);
}

void FpgaDeviceFeatures::BeginConfiguration()
{
    mDevice->SendCommand({kBeginFpgaConfiguration});
}

void FpgaDeviceFeatures::WriteConfigurationData(std::span<const std::uint8_t> section)
{
    VORSK_CHECK(section.size() <= kSectionLength, "WriteConfigurationData does not support lengths larger than 62/509");
    std::vector<std::uint8_t> command = {kFpgaConfigurationData, static_cast<std::uint8_t>(section.size())};
    command.insert(command.end(), section.begin(), section.end());
    mDevice->SendCommand(std::move(command));
}

std::uint8_t FpgaDeviceFeatures::ReadRegister(std::uint8_t address)
{
    return mDevice->Query({kReadFpgaRegister, kOneRegister, address});
}

void FpgaDeviceFeatures::WriteRegister(std::uint8_t address, std::uint8_t value)
{
    mDevice->SendCommand({kWriteFpgaRegister, kOneRegister, address, value});
}
