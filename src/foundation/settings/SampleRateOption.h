#pragma once

#include <cstdint>
#include <optional>

// A digital and an analog sample rate that a device offers together. A default one is not set.
class SampleRateOption {
public:
    SampleRateOption() = default;
    explicit SampleRateOption(std::optional<std::uint32_t> digitalHz,
                              std::optional<std::uint32_t> analogHz = std::nullopt, std::uint32_t performanceOption = 0)
        : mDigitalHz(digitalHz), mAnalogHz(analogHz), mIsSet(true), mPerformanceOption(performanceOption)
    {
    }

    bool operator==(const SampleRateOption& other) const = default;

    bool IsSet() const { return mIsSet; }
    bool HasDigitalSampleRate() const { return mDigitalHz.has_value(); }
    bool HasAnalogSampleRate() const { return mAnalogHz.has_value(); }

    // Fatal unless the option has that rate.
    std::uint32_t DigitalSampleRateHz() const;
    std::uint32_t AnalogSampleRateHz() const;

    std::uint32_t DigitalSampleRateHzOrZero() const { return mDigitalHz.value_or(0); }
    std::uint32_t AnalogSampleRateHzOrZero() const { return mAnalogHz.value_or(0); }

    std::uint32_t PerformanceOption() const { return mPerformanceOption; }

private:
    std::optional<std::uint32_t> mDigitalHz;
    std::optional<std::uint32_t> mAnalogHz;
    bool mIsSet = false;
    std::uint32_t mPerformanceOption = 0;
};
