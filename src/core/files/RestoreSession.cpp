#include "core/files/RestoreSession.h"

#include "acquisition/storage/DeviceCollection.h"
#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/SessionFileContent.h"
#include "core/files/SessionFileError.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/TriggerSettings.h"

#include <algorithm>
#include <initializer_list>
#include <limits>
#include <numeric>

namespace {

constexpr auto Require = SessionFileError::ThrowUnless;

// The reach of a view's position. Within it, sums and differences of positions cannot overflow.
constexpr std::int64_t kFarthestSample = std::int64_t{1} << 55;
// An export gives each channel the bit of its index.
constexpr std::uint32_t kChannelIndexLimit = 64;
// Each analyzer runs on threads of its own.
constexpr std::size_t kMostAnalyzers = 1000;

void CheckKind(const Channel& channel)
{
    Require(channel.mDataType == ChannelDataType::Digital || channel.mDataType == ChannelDataType::Analog,
            "a channel is of an unknown kind");
}

void CheckCaptureSettings(const CaptureSettings& capture)
{
    Require(capture.mDigitalSampleRateHz != 0, "the sample rate is 0");
    Require(std::lcm(std::uint64_t{capture.mDigitalSampleRateHz}, std::uint64_t{capture.mAnalogSampleRateHz}) <=
                std::numeric_limits<std::uint32_t>::max(),
            "the sample rates have no common time base");
    Require(IsCaptureDevice(capture.mDeviceType) && IsCaptureDevice(capture.mDeviceId.mDeviceType),
            "the device is of an unknown type");
    Require(!capture.GetDigitalChannels().empty(), "the capture has no digital channel");
}

void CheckTrigger(const std::shared_ptr<TriggerSettings>& trigger)
{
    Require(trigger != nullptr, "the trigger settings are missing");
    Require(trigger->mTriggerType >= TriggerType::RisingEdge && trigger->mTriggerType <= TriggerType::LowPulse,
            "the trigger is of an unknown type");
    // They need not be channels of the capture: a trigger keeps those that were switched off.
    CheckKind(trigger->GetTriggerChannel());
    std::ranges::for_each(trigger->GetRequiredHighChannels(), CheckKind);
    std::ranges::for_each(trigger->GetRequiredLowChannels(), CheckKind);
}

void CheckPositions(std::initializer_list<std::int64_t> samples)
{
    Require(std::min(samples) >= -kFarthestSample && std::max(samples) <= kFarthestSample,
            "an annotation lies beyond any capture");
}

void CheckAnnotations(const ApiClientSettingsPc& client, const std::vector<Channel>& channels)
{
    for (const auto& [bookmark, number] : client.mBookmarkList) {
        Require(bookmark != nullptr, "a bookmark is missing");
        CheckPositions({bookmark->GetRange().first, bookmark->GetRange().second});
    }
    for (const auto& [markers, number] : client.mTimingMarkerList) {
        Require(markers != nullptr, "a pair of timing markers is missing");
        CheckPositions({markers->GetT1(), markers->GetT2()});
    }
    for (const auto& [measurement, number] : client.mMeasurementList) {
        Require(measurement != nullptr, "a measurement is missing");
        CheckPositions({measurement->GetLeftSample(), measurement->GetMiddleSample(), measurement->GetRightSample()});
        Require(measurement->HasOnlyKnownIds(), "a measurement is of an unknown kind");
        const bool isUnplaced = !measurement->HasChannel() && measurement->GetChannel() == Channel();
        Require(isUnplaced || std::ranges::count(channels, measurement->GetChannel()) != 0,
                "a measurement is on a channel that the capture lacks");
    }
}

void CheckClientSettings(const SessionFileContent& content)
{
    for (const auto& [channel, row] : content.mClient.mChannelDisplaySettings)
        CheckKind(channel);
    CheckTrigger(content.mClient.mTriggerSetup);
    CheckAnnotations(content.mClient, content.mCapture.GetDigitalChannels());
}

void RestoreProgress(ServerSession& session, const SessionFileContent& content)
{
    ProgressRecord progress = content.mProgress;
    Require(!content.mIsOlder || progress.mDataSources.size() == 1, "an older file must have one data source");
    for (const auto& [id, source] : progress.mDataSources) {
        Require(std::ranges::count(content.mSamples.mDeviceIds, id.mDeviceId) != 0 &&
                    (content.mIsOlder || IsCaptureDevice(id.mDeviceType)),
                "a data source is not a device of the capture");
        Require(source.mSamplesProcessed <= source.mSamplesCollected && source.mSamplesCollected < kFarthestSample,
                "a data source has impossible sample counts");
        // What was not encoded when the file was written will never come.
        progress.mTargetSample =
            std::min(progress.mTargetSample, source.mSamplesProcessed * session.GetDigitalMultiplier());
    }

    session.mProgressManager->Restore(std::move(progress));
    if (content.mIsOlder)
        session.mProgressManager->LoadDeviceType(content.mCapture.mDeviceType);
    // All has happened that anyone could wait for, whatever the file says.
    session.mConditionManager->Restore({true, true, true, true});
}

void RestoreSamples(ServerSession& session, const DeviceCollectionRecord& samples)
{
    const CaptureSettings& capture = session.mCaptureSettings;
    session.mDeviceCollection =
        std::make_shared<DeviceCollection>(capture.mAnalogSampleRateHz, capture.mDigitalSampleRateHz,
                                           session.mProgressManager.get(), session.mConditionManager.get());
    session.mDeviceCollection->Restore(samples);

    Require(samples.mCollectionSampleRateHz == capture.mDigitalSampleRateHz, "the sample rates disagree");
    for (const auto& device : samples.mDevices)
        Require(device->mSampleRateMultiplier == session.GetDigitalMultiplier(), "a device has another time base");
    for (const Channel& channel : capture.mChannels) {
        Require(std::ranges::count(samples.mChannels, channel) != 0, "a channel has no samples");
        Require(channel.mDeviceId == capture.mDeviceId.mDeviceId && channel.mChannelIndex < kChannelIndexLimit,
                "a channel is not one of the device's");
        Require(std::ranges::count(capture.mChannels, channel) == 1, "a channel is listed twice");
    }
}

} // namespace

std::shared_ptr<ServerSession> RestoreSession(SessionFileContent& content)
{
    CaptureSettings& capture = content.mCapture;
    if (content.mIsOlder && capture.mDigitalSampleRateHz != content.mSamples.mCollectionSampleRateHz) {
        VORSK_LOG("The legacy session we are loading has conflicting sample rates");
        capture.mDigitalSampleRateHz = content.mSamples.mCollectionSampleRateHz;
    }
    CheckCaptureSettings(capture);
    CheckClientSettings(content);
    Require(content.mAnalyzers.IsWellFormed(), "the lists of analyzers are damaged");
    Require(content.mAnalyzers.mNames.size() <= kMostAnalyzers, "there are too many analyzers");
    content.mClient.mTriggerSetup->Repair();

    const auto session = std::make_shared<ServerSession>(capture, content.mClient.mTriggerSetup);
    RestoreProgress(*session, content);
    RestoreSamples(*session, content.mSamples);
    return session;
}
