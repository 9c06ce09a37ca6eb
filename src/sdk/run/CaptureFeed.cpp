#include "sdk/run/CaptureFeed.h"

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ConditionManager.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManager.h"
#include "foundation/ThreadMustExitException.h"
#include "sdk/run/RunStatus.h"

#include <algorithm>
#include <stdexcept>

namespace {

// New samples and a stop wake the worker at once. The trigger, an early end and an error do not, so it looks again
// this often.
constexpr std::uint32_t kLookAgainMilliseconds = 20;

std::vector<Channel> DigitalChannelsOf(const DeviceCollection& samples)
{
    return Channel::FilterChannelType(samples.GetChannels(), ChannelDataType::Digital);
}

} // namespace

CaptureFeed::CaptureFeed(const CaptureBinding& capture, std::uint64_t algorithmId, RunStatus& status,
                         std::stop_token stop)
    : mCapture(capture), mAlgorithmId(algorithmId), mStatus(status), mStop(std::move(stop)),
      mWakeOnStop(mStop, [this, condition = capture.mConditions->mMoreProcessedDataReadyCondition] {
          mStatus.RequestStop();
          condition->Notify();
      })
{
}

bool CaptureFeed::Begin(std::uint64_t wantedFirstSample)
{
    if (!WaitUntil([this] { return mCapture.mProgress->IsTriggered(); }))
        return false;

    const std::vector<Channel> channels = DigitalChannelsOf(*mCapture.mSamples);
    if (channels.empty())
        throw std::runtime_error("The capture has no digital channel.");
    mAnyChannel = mCapture.mSamples->GetBitCollection(channels.front());

    const std::uint32_t multiplier = mAnyChannel->GetSampleRateMultiplier();
    mFirstSample = std::max(wantedFirstSample, mCapture.mProgress->GetStartingSample() / multiplier);
    for (const Channel& channel : channels)
        mFirstSample = std::max(mFirstSample, FindChannel(channel)->GetBeginningSample() / multiplier);

    mStatus.SetTimeBase(mCapture.mProgress->GetTriggerSample() / multiplier, SampleRateHz());
    mReached = std::min(mFirstSample, mAnyChannel->GetSnapshot().mEndingSample);
    mCapture.mProgress->ReportAlgorithmProgress(mAlgorithmId, mReached);
    return true;
}

std::uint32_t CaptureFeed::SampleRateHz() const
{
    return mCapture.mSamples->GetSampleRateHz();
}

std::shared_ptr<const BitCollection> CaptureFeed::FindChannel(const Channel& channel) const
{
    const std::vector<Channel> channels = DigitalChannelsOf(*mCapture.mSamples);
    const auto captured = std::ranges::find(channels, channel.mChannelIndex, &Channel::mChannelIndex);
    if (captured == channels.end())
        throw std::runtime_error("The analyzer needs a channel that was not captured.");
    return mCapture.mSamples->GetBitCollection(*captured);
}

bool CaptureFeed::WaitUntil(const std::function<bool()>& isReady) const
{
    DllSafeCondition& moreData = *mCapture.mConditions->mMoreProcessedDataReadyCondition;
    for (;;) {
        const std::uint64_t notifications = moreData.GetNotificationCount();
        ThrowIfStopped();
        // Asked first, so that no samples can arrive between the last look and the end.
        const bool hasEnded = HasCaptureEnded();
        if (isReady())
            return true;
        if (hasEnded)
            return false;
        moreData.TimedWaitSince(notifications, kLookAgainMilliseconds);
    }
}

// The processed count cannot tell: it stays short of the target for good when the last buffer ends inside a word.
bool CaptureFeed::HasCaptureEnded() const
{
    const ProgressManager& progress = *mCapture.mProgress;
    return mCapture.mSamples->IsFinal() || ((progress.IsFull() || progress.HasError()) && mCapture.mSamples->IsIdle());
}

void CaptureFeed::ReportReached(std::uint64_t sample)
{
    if (sample <= mReached)
        return;
    mReached = sample;
    mCapture.mProgress->ReportAlgorithmProgress(mAlgorithmId, sample);

    // The target is asked for each time, since the user may end the capture early.
    const std::uint64_t target = mCapture.mProgress->GetTargetSample() / mAnyChannel->GetSampleRateMultiplier();
    if (target > mFirstSample && sample > mFirstSample)
        mStatus.RaiseProgress(static_cast<double>(sample - mFirstSample) / static_cast<double>(target - mFirstSample));
}

void CaptureFeed::ReportAllRead()
{
    ReportReached(mAnyChannel->GetSnapshot().mEndingSample);
}

const std::atomic<bool>& CaptureFeed::StopRequested() const
{
    return mStatus.StopRequested();
}

void CaptureFeed::ThrowIfStopped() const
{
    if (mStop.stop_requested())
        throw ThreadMustExitException();
}
