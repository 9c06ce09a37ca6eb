#pragma once

#include <cstdint>
#include <string>

// How far a capture has come. Counts are in the capture's time base.
struct CaptureProgress {
    // The capture is over, and every sample of it can be read.
    bool IsComplete() const { return mTriggered && !mHasError && mProgress >= 1.0; }

    bool mHasError = false;
    // The error is that the memory ran short, rather than that the device could not keep up.
    bool mOutOfMemory = false;
    // With an error: what the user is to be told of it, when more than that it happened is known.
    std::string mErrorReason;
    bool mTriggered = false;
    std::uint64_t mSamplesCollected = 0;
    std::uint64_t mSamplesAfterTrigger = 0;  // once triggered
    std::uint64_t mProcessingBacklog = 0;    // collected, but not yet encoded
    std::uint64_t mTriggerSearchBacklog = 0; // until triggered: collected, but not yet searched
    std::uint32_t mMemoryUsedMB = 0;
    // Once triggered: the collected share of the samples wanted. It stays below 1 until all of them are encoded, and
    // may then exceed 1.
    double mProgress = 0.0;
    std::uint32_t mDigitalRateMultiplier = 0; // time base / rate; 0 for a rate of 0
    std::uint32_t mAnalogRateMultiplier = 0;
    // Once a triggered capture has ended: the length of the recording it holds.
    double mSecondsKept = 0.0;
};
