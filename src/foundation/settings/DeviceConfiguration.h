#pragma once

#include "foundation/DeviceId.h"
#include "foundation/PackingType.h"

#include <cstdint>
#include <string>
#include <utility>

enum class LedBehavior : int { Off = 0, On = 1, Dim = 2, Fade = 3 };

// What the user calls a device. Every holder shares one record; it has no lock, and its setters do not save.
class DeviceConfiguration {
public:
    // For archives to read into.
    DeviceConfiguration() = default;
    // Named after its model, which must be one that can capture.
    DeviceConfiguration(const DeviceId& deviceId, bool isFake);

    DeviceId GetDeviceId() const { return mDeviceId; }
    DeviceType GetDeviceType() const { return mDeviceId.mDeviceType; }
    // True for a demonstration device.
    bool IsFake() const { return mIsFake; }

    std::string GetName() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }

    LedBehavior GetVorsk16LedBehavior() const { return mVorsk16LedBehavior; }
    void SetVorsk16LedBehavior(LedBehavior behavior) { mVorsk16LedBehavior = behavior; }

    void GetLedColor(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) const;
    void SetLedColor(std::uint8_t red, std::uint8_t green, std::uint8_t blue);

    // Both are fatal for a type that cannot capture.
    static PackingType GetDataPackingType(DeviceType type);
    // Null when the model has no badge, which holds for both.
    static const char* GetDeviceBadgeImagePath(DeviceType type);

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned /*version*/)
    {
        VORSK_STORE(archive, mDeviceId);
        VORSK_STORE(archive, mIsFake);
        VORSK_STORE(archive, mName);
        VORSK_STORE(archive, mLedRed);
        VORSK_STORE(archive, mLedGreen);
        VORSK_STORE(archive, mLedBlue);
        VORSK_STORE(archive, mVorsk16LedBehavior);
    }

private:
    DeviceId mDeviceId;
    bool mIsFake = false;
    std::string mName;
    LedBehavior mVorsk16LedBehavior = LedBehavior::Fade;
    std::uint8_t mLedRed = 0;
    std::uint8_t mLedGreen = 0;
    std::uint8_t mLedBlue = 0;
};
