#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

// What a session remembers of an analyzer's latest run, to tell when it has come to rest.
class AnalyzerRunWatch {
public:
    using Clock = std::chrono::steady_clock;

    // A decoder that waits for an edge which never comes stops short of the end, so standing still counts too.
    static constexpr std::chrono::seconds kStallTime{2};

    explicit AnalyzerRunWatch(std::uint64_t startSample = 0) : mStartSample(startSample) {}

    std::uint64_t GetStartSample() const { return mStartSample; }

    // Takes note of the progress. True when it is 1, or has not changed for kStallTime.
    bool HasSettled(double progress, Clock::time_point now)
    {
        if (progress != mLastProgress) {
            mLastProgress = progress;
            mLastChangeTime = now;
        }
        return progress >= 1.0 || now - mLastChangeTime >= kStallTime;
    }

private:
    std::uint64_t mStartSample;
    std::optional<double> mLastProgress;
    Clock::time_point mLastChangeTime;
};
