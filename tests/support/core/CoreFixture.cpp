#include "support/core/CoreFixture.h"

#include "acquisition/storage/StoreRecords.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"

#include <vorsk/AnalyzerSettingInterface.h>

#include <stdexcept>

namespace {

void Require(bool condition, const std::string& failure)
{
    if (!condition)
        throw std::runtime_error(failure);
}

} // namespace

void WaitForAnalyzerToEnd(ApiServer& api, std::uint32_t index)
{
    // On a busy machine a run can count as done merely because it has stood still, so wait for its very end.
    const auto hasEnded = [&] {
        bool done = false;
        return api.GetAnalyzerProgress(index, done) == 1.0 || !api.ActiveSession()->GetAnalyzerResults(index);
    };
    Require(Eventually(hasEnded), "the analyzer did not finish");
}

std::uint32_t AddAnalyzerOnChannels(ApiServer& api, const std::string& name, std::uint64_t deviceId,
                                    const std::vector<std::uint32_t>& channelIndexes)
{
    const std::uint32_t index = api.AddAnalyzer(name);
    auto channelIndex = channelIndexes.begin();
    for (std::int32_t position = 0; position < api.GetNumAnalyzerSettingInterfaces(index); ++position) {
        AnalyzerSettingInterface* entry = api.GetAnalyzerSettingInterface(index, position);
        if (entry->GetType() == AnalyzerInterfaceTypeId::Channel && channelIndex != channelIndexes.end())
            static_cast<AnalyzerSettingInterfaceChannel*>(entry)->SetChannel(Channel(deviceId, *channelIndex++));
    }

    std::string error;
    const bool applied = api.ApplyAnalyzerSettings(index, error);
    Require(applied, name + " refused its settings: " + error);
    if (api.GetActiveSessionId() != 0 && !api.ActiveSession()->mIsCapturing)
        WaitForAnalyzerToEnd(api, index);
    return index;
}

std::uint32_t AddHandMadeCapture(ApiServer& api, const HandMadeCapture& capture)
{
    const TestStore store = MakeFinishedStore(capture.mSignals, capture.mSampleCount,
                                              {.mSampleRateHz = capture.mSampleRateHz,
                                               .mFirstSample = capture.mFirstSample,
                                               .mTriggerSample = capture.mTriggerSample});
    const ProgressRecord progress = store.mProgressManager->GetRecord();

    CaptureSettings settings;
    settings.mDigitalSampleRateHz = capture.mSampleRateHz;
    settings.mNumSamples = progress.mPostTriggerSamples;
    settings.mPreTriggerBufferSize = progress.mPreTriggerBufferSize;
    settings.mChannels = store.mChannels;
    settings.mDeviceId = store.mDeviceId;
    settings.mDeviceType = store.mDeviceId.mDeviceType;

    const auto session = std::make_shared<ServerSession>(settings, nullptr);
    session->mProgressManager->Restore(progress);
    session->mConditionManager->Restore(store.mConditionManager->GetRecord());
    session->mDeviceCollection = std::make_shared<DeviceCollection>(
        0, capture.mSampleRateHz, session->mProgressManager.get(), session->mConditionManager.get());
    session->mDeviceCollection->Restore(store.mDeviceCollection->GetRecord());
    return api.AddSession(session);
}

CaptureSettings CoreFixture::DemoSettings(DeviceType type, std::uint32_t sampleRateHz, std::uint64_t sampleCount,
                                          std::uint32_t channelCount) const
{
    CaptureSettings settings;
    settings.mDigitalSampleRateHz = sampleRateHz;
    settings.mNumSamples = sampleCount;
    settings.mDeviceId = type == DeviceType::Vorsk ? mDevices.mVorsk : mDevices.mVorsk16;
    settings.mDeviceType = type;
    settings.mIsDemo = true;
    for (std::uint32_t index = 0; index < channelCount; ++index)
        settings.mChannels.emplace_back(settings.mDeviceId.mDeviceId, index);
    return settings;
}

std::uint32_t CoreFixture::CaptureDemo(const CaptureSettings& settings, std::shared_ptr<TriggerSettings> trigger)
{
    const std::uint32_t id = mApi.CreateNewCaptureSession(settings, std::move(trigger));
    Require(FinishCapture().IsComplete(), "the capture failed");
    return id;
}

CaptureProgress CoreFixture::FinishCapture()
{
    CaptureProgress progress;
    const auto hasEnded = [&] {
        progress = mApi.GetCaptureProgress();
        return progress.mHasError || progress.IsComplete();
    };
    Require(Eventually(hasEnded), "the capture did not end");
    return progress;
}

Channel CoreFixture::Ch(std::uint32_t channelIndex)
{
    const DeviceId device =
        mApi.GetActiveSessionId() == 0 ? StoreOptions().mDeviceId : mApi.ActiveSession()->mCaptureSettings.mDeviceId;
    return Channel(device.mDeviceId, channelIndex);
}

std::uint32_t CoreFixture::AddAnalyzer(const std::string& name, const std::vector<std::uint32_t>& channelIndexes)
{
    return AddAnalyzerOnChannels(mApi, name, Ch(0).mDeviceId, channelIndexes);
}

void CoreFixture::WaitForAnalyzer(std::uint32_t index)
{
    WaitForAnalyzerToEnd(mApi, index);
}

std::shared_ptr<Session> CoreFixture::MakeClientSession()
{
    auto session = std::make_shared<Session>(mApi.GetActiveSessionId(), mApi.ActiveSession()->GetCaptureSettings());
    for (const Channel& channel : session->GetChannels()) {
        ChannelSettings settings;
        settings.SetDefaults(channel.mChannelIndex);
        settings.mDisplayIndex = channel.mChannelIndex;
        session->SetChannelSettings(channel, settings);
    }
    mApi.CreateTrigger(session->GetTriggerSettings());
    return session;
}
