#include "app/window/CaptureSetup.h"

#include "acquisition/capture/DataFacade.h"
#include "app/window/ClientSessions.h"
#include "app/window/Rekeying.h"
#include "core/ApiInterface.h"
#include "core/session/Session.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/Settings.h"
#include "ui/waveform/label/ChannelStore.h"

#include <algorithm>

namespace {
void ChooseOfferedSampleRate(DeviceSettings& device)
{
    const std::vector<SampleRateOption> offered = device.GetDigitalOnlyPerforamnceOptions();
    if (!offered.empty() && std::ranges::find(offered, device.GetSampleRateOption()) == offered.end())
        device.SetDigitalOnlyPerformanceOption(offered.front());
}

void StoreDeviceSettings(const DeviceSettings& device)
{
    Settings& settings = Settings::GetInstance();
    settings.SetCaptureDeviceSettings(device);
    settings.SetSavedDeviceSettings(device.GetDeviceType(), device.GetSavedDeviceSettings());
}

CaptureSettings ReadCaptureSettings(const Settings& settings, const DataFacade& devices)
{
    CaptureSettings capture;
    capture.mDigitalSampleRateHz = settings.GetCaptureDigitalSampleRateHz();
    capture.mAnalogSampleRateHz = settings.GetCaptureAnalogSampleRateHz();
    capture.mNumSamples = settings.GetCaptureNumSamples();
    capture.mPreTriggerBufferSize = settings.GetCapturePreTriggerBufferSize();
    capture.mChannels = settings.GetCaptureActiveChannels();
    capture.mDeviceId = settings.GetCaptureDeviceId();

    const std::shared_ptr<DeviceConfiguration> configuration = devices.GetDeviceConfigurationById(capture.mDeviceId);
    capture.mDeviceType = configuration->GetDeviceType();
    capture.mIsDemo = configuration->IsFake();
    return capture;
}
} // namespace

CaptureSetup::CaptureSetup(ApiInterface& api, DataFacade& devices, ClientSessions& sessions)
    : mApi(api), mDevices(devices), mSessions(sessions)
{
}

void CaptureSetup::CopyChannelSettings(std::uint32_t sourceId, std::uint32_t destinationId)
{
    Settings& settings = Settings::GetInstance();
    const std::shared_ptr<Session> sourceSession = mSessions.GetSessionById(sourceId);
    const std::shared_ptr<Session> destinationSession = FindSession(destinationId);
    const ChannelStore source(sourceSession);
    ChannelStore destination(destinationSession);

    const ChannelSettingsMap channels = RekeyChannelSettings(source.GetChannelSettings(), destination.GetChannels());
    if (destinationSession)
        destinationSession->SetAllChannelSettings(channels);
    else
        settings.SetCaptureChannelSettings(channels);
    destination.SetHideFinders(sourceSession ? sourceSession->GetHideFinders() : settings.GetCaptureHideFinders());
    destination.SetMinimizeChannelLabels(source.GetMinimizeChannelLabels());
}

void CaptureSetup::CopyTriggerSettings(std::uint32_t sourceId, std::uint32_t destinationId)
{
    const std::shared_ptr<Session> destination = FindSession(destinationId);
    const auto trigger = std::make_shared<TriggerSettings>(RekeyTriggerSettings(
        *ChannelStore(FindSession(sourceId)).GetTriggerSettings(), ChannelStore(destination).GetChannels()));
    if (destination)
        destination->SetTriggerSettings(trigger);
    else
        Settings::GetInstance().SetCaptureTriggerSettings(trigger);
}

void CaptureSetup::CopyMetaDataPanelSettings(std::uint32_t sourceId, std::uint32_t destinationId, TimingMarkers markers)
{
    Settings& settings = Settings::GetInstance();
    const std::shared_ptr<Session> source = mSessions.GetSessionById(sourceId);
    MetaDataPanelSettings panel =
        source ? source->GetMetaDataPanelSettings() : settings.GetCaptureMetaDataPanelSettings();
    if (markers == TimingMarkers::TurnOff) {
        panel.mT1Active = false;
        panel.mT2Active = false;
    }

    if (const std::shared_ptr<Session> destination = FindSession(destinationId))
        destination->SetMetaDataPanelSettings(panel);
    else
        settings.SetCaptureMetaDataPanelSettings(panel);
}

void CaptureSetup::CopyAllSettings(std::uint32_t sourceId, std::uint32_t destinationId)
{
    CopyChannelSettings(sourceId, destinationId);
    CopyTriggerSettings(sourceId, destinationId);
    CopyAnalyzers(sourceId, destinationId);
    CopyMetaDataPanelSettings(sourceId, destinationId, TimingMarkers::TurnOff);
}

void CaptureSetup::ApplyDeviceSettings(const DeviceId& deviceId)
{
    Settings& settings = Settings::GetInstance();
    const std::shared_ptr<DeviceSettings> device = mDevices.GetDeviceSettings(deviceId);
    ChooseOfferedSampleRate(*device);
    StoreDeviceSettings(*device);

    if (!mDevices.GetDeviceConfigurationById(deviceId)->IsFake() && !settings.GetVorskHardwareHasRun()) {
        settings.SetVorskHardwareHasRun(true);
        settings.Save();
    }

    settings.SetCaptureDeviceId(deviceId);
    CopyAllSettings(0, 0);
}

void CaptureSetup::SetSampleRate(const SampleRateOption& option)
{
    const std::shared_ptr<DeviceSettings> device =
        mDevices.GetDeviceSettings(Settings::GetInstance().GetCaptureDeviceId());
    device->SetDigitalOnlyPerformanceOption(option);
    StoreDeviceSettings(*device);
}

std::shared_ptr<Session> CaptureSetup::CreateCaptureSession()
{
    const Settings& settings = Settings::GetInstance();
    const CaptureSettings capture = ReadCaptureSettings(settings, mDevices);
    const std::uint32_t id = mApi.CreateNewCaptureSession(capture, settings.GetCaptureTriggerSettings());

    const auto session = std::make_shared<Session>(id, capture);
    mSessions.Add(session);
    CopyChannelSettings(0, id);
    CopyTriggerSettings(0, id);
    CopyMetaDataPanelSettings(0, id, TimingMarkers::Keep);
    NameClonedAnalyzers(*session);
    mSessions.SetCaptureTabSessionId(id);
    return session;
}

std::shared_ptr<Session> CaptureSetup::FindSession(std::uint32_t sessionId) const
{
    return sessionId == 0 ? nullptr : mSessions.GetSessionById(sessionId);
}
