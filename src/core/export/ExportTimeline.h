#pragma once

#include <cstdint>

class ServerSession;
struct DataExportSettings;

// The samples of an export. Changes are reported in [mStart, mEnd); the per-sample formats add a record for mEnd.
struct ExportSpan {
    bool operator==(const ExportSpan&) const = default;

    std::uint64_t mStart = 0;
    std::uint64_t mEnd = 0;
};

// Where a capture's samples lie in time. Times are seconds from the trigger.
struct ExportTimeline {
    static ExportTimeline Of(const ServerSession& capture);

    bool IsEmpty() const { return mSampleCount <= mFirstSample; }
    ExportSpan GetWholeSpan() const { return {mFirstSample, mSampleCount}; }

    // Orders any two samples and moves them into the data. The start becomes a sample that exists, if any does;
    // the end may be the sample count.
    ExportSpan Clamp(std::uint64_t one, std::uint64_t other) const;

    double ToSeconds(std::uint64_t sample) const;
    // A time between two samples gives the one nearer to the trigger, and one outside the data the nearest end of it.
    std::uint64_t ToSample(double seconds) const;
    // Whether the times ascend and lie within the data.
    bool Holds(double startSeconds, double endSeconds) const;

    // Puts the span into the settings, as sample numbers and as times.
    void SetRange(DataExportSettings& settings, const ExportSpan& span) const;

    std::uint64_t mFirstSample = 0;
    // One past the last sample.
    std::uint64_t mSampleCount = 0;
    std::uint64_t mTriggerSample = 0;
    std::uint32_t mSampleRateHz = 1;
};
