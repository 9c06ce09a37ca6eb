#include "foundation/settings/DeviceConfiguration.h"

#include "foundation/VorskDebug.h"
#include "foundation/settings/DeviceSettings.h"

DeviceConfiguration::DeviceConfiguration(const DeviceId& deviceId, bool isFake)
    : mDeviceId(deviceId), mIsFake(isFake), mName(DeviceSettings::GetFormalNameForDevice(deviceId.mDeviceType))
{
}

void DeviceConfiguration::GetLedColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const
{
    red = mLedRed;
    green = mLedGreen;
    blue = mLedBlue;
}

void DeviceConfiguration::SetLedColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    mLedRed = red;
    mLedGreen = green;
    mLedBlue = blue;
}

PackingType DeviceConfiguration::GetDataPackingType(DeviceType type)
{
    VORSK_CHECK(IsCaptureDevice(type), "");
    return type == DeviceType::Vorsk ? PackingType::BytePerSample : PackingType::WordPerChannel;
}

const char* DeviceConfiguration::GetDeviceBadgeImagePath(DeviceType type)
{
    VORSK_CHECK(IsCaptureDevice(type), "");
    return nullptr;
}
