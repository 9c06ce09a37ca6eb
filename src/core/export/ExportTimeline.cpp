#include "core/export/ExportTimeline.h"

#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/session/ServerSession.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>
#include <cmath>

namespace {

// Times are typed and shown as decimals of up to 15 digits, so one that means a sample can miss it by this fraction.
constexpr double kDecimalError = 1e-14;

double ToleranceAt(double seconds)
{
    return kDecimalError * std::max(1.0, std::abs(seconds));
}

} // namespace

ExportTimeline ExportTimeline::Of(const ServerSession& capture)
{
    if (!capture.mDeviceCollection)
        return {};
    return {.mFirstSample = capture.mProgressManager->GetStartingSample(),
            .mSampleCount = capture.GetOverallProgress().mSamplesProcessed,
            .mTriggerSample = capture.mProgressManager->GetTriggerSample(),
            .mSampleRateHz = capture.mSampleRateHz};
}

ExportSpan ExportTimeline::Clamp(std::uint64_t one, std::uint64_t other) const
{
    if (IsEmpty())
        return {mFirstSample, mFirstSample};
    return {std::clamp(std::min(one, other), mFirstSample, mSampleCount - 1),
            std::clamp(std::max(one, other), mFirstSample, mSampleCount)};
}

double ExportTimeline::ToSeconds(std::uint64_t sample) const
{
    return static_cast<double>(static_cast<std::int64_t>(sample - mTriggerSample)) / mSampleRateHz;
}

std::uint64_t ExportTimeline::ToSample(double seconds) const
{
    if (!(seconds > ToSeconds(mFirstSample)))
        return mFirstSample;
    if (seconds >= ToSeconds(mSampleCount))
        return mSampleCount;

    const double samples = seconds * mSampleRateHz;
    const double nearest = std::round(samples);
    const bool meansNearest = std::abs(samples - nearest) <= kDecimalError * std::abs(samples);
    return mTriggerSample + static_cast<std::uint64_t>(static_cast<std::int64_t>(meansNearest ? nearest : samples));
}

bool ExportTimeline::Holds(double startSeconds, double endSeconds) const
{
    const double first = ToSeconds(mFirstSample);
    const double last = ToSeconds(mSampleCount);
    return startSeconds < endSeconds && startSeconds >= first - ToleranceAt(first) &&
           endSeconds <= last + ToleranceAt(last);
}

void ExportTimeline::SetRange(DataExportSettings& settings, const ExportSpan& span) const
{
    settings.mStartingSampleInclusive = span.mStart;
    settings.mEndingSampleInclusive = span.mEnd;
    settings.mStartingTime = ToSeconds(span.mStart);
    settings.mEndingTime = ToSeconds(span.mEnd);
}
