#pragma once

#include <cstdint>

enum class EnableMode : std::uint32_t { AlwaysOn = 0, Selectable = 1, Unavailable = 2 };

// The inputs of one channel of a device. Each starts on, and only a selectable one can be switched off.
class ChannelConfiguration {
public:
    ChannelConfiguration(bool hasAnalog, EnableMode digitalMode, EnableMode analogMode)
        : mHasAnalog(hasAnalog), mDigitalMode(digitalMode), mAnalogMode(analogMode), mAnalogEnabled(hasAnalog)
    {
    }

    bool operator==(const ChannelConfiguration& other) const = default;

    bool HasAnalog() const { return mHasAnalog; }
    bool IsDigitalSelectable() const { return mDigitalMode == EnableMode::Selectable; }
    bool IsAnalogSelectable() const { return mAnalogMode == EnableMode::Selectable; }
    bool IsDigitalEnabled() const { return mDigitalEnabled; }
    bool IsAnalogEnabled() const { return mAnalogEnabled; }

    // Fatal unless the input is selectable.
    void EnableDigital(bool on);
    void EnableAnalog(bool on);

private:
    bool mHasAnalog;
    EnableMode mDigitalMode;
    EnableMode mAnalogMode;
    bool mDigitalEnabled = true;
    bool mAnalogEnabled;
};
