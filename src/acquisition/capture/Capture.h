#pragma once

#include "acquisition/capture/CaptureSettings.h"

#include <cstdint>
#include <map>
#include <memory>

class Analyzer;
class ConditionManagerImplementation;
class DeviceCollection;
class ProgressManagerImplementation;
class Trigger;
class TriggerSettings;

// Analyzers by their index, which starts at 1.
using AnalyzerMap = std::map<std::uint32_t, std::shared_ptr<Analyzer>>;

// What the capture engine works on: the settings, the sample store and all that follows the samples as they arrive.
// Only the GUI thread changes the members; the objects they point to guard themselves.
class Capture {
public:
    // At least one of the sample rates must be set. Without trigger settings the capture has no trigger.
    Capture(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> triggerSettings);
    virtual ~Capture();

    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    // Capture samples per digital sample; 1 for a capture without a digital rate.
    std::uint32_t GetDigitalMultiplier() const;

    const CaptureSettings mCaptureSettings;
    // The time base in which all sample numbers of the capture count: the least common multiple of its rates.
    const std::uint32_t mSampleRateHz;

    // Each of these uses the ones above it, so their order is the order of destruction, reversed.
    const std::unique_ptr<ConditionManagerImplementation> mConditionManager;
    const std::unique_ptr<ProgressManagerImplementation> mProgressManager;
    std::shared_ptr<DeviceCollection> mDeviceCollection; // made by the capture engine, or read from a file
    const std::shared_ptr<Trigger> mTrigger;
    AnalyzerMap mAnalyzers;
};
