#include "ui/waveform/label/ChannelStore.h"

#include "core/session/Session.h"
#include "foundation/settings/Settings.h"

ChannelStore::ChannelStore(std::shared_ptr<Session> session) : mSession(std::move(session)) {}

std::vector<Channel> ChannelStore::GetChannels() const
{
    return mSession ? mSession->GetChannels() : Settings::GetInstance().GetCaptureActiveChannels();
}

ChannelSettingsMap ChannelStore::GetChannelSettings() const
{
    return mSession ? mSession->GetChannelSettings() : Settings::GetInstance().GetCaptureChannelSettings();
}

void ChannelStore::StoreChannelSettings(const Channel& channel, const ChannelSettings& settings)
{
    if (mSession) {
        mSession->SetChannelSettings(channel, settings);
        return;
    }
    ChannelSettingsMap all = GetChannelSettings();
    all[channel] = settings;
    Settings::GetInstance().SetCaptureChannelSettings(std::move(all));
}

std::shared_ptr<TriggerSettings> ChannelStore::GetTriggerSettings() const
{
    return mSession ? mSession->GetTriggerSettings() : Settings::GetInstance().GetCaptureTriggerSettings();
}

bool ChannelStore::GetMinimizeChannelLabels() const
{
    return mSession ? mSession->GetMinimizeChannelLabels() : Settings::GetInstance().GetCaptureMinimizeChannelLabels();
}

void ChannelStore::SetMinimizeChannelLabels(bool minimize)
{
    if (mSession)
        mSession->SetMinimizeChannelLabels(minimize);
    else
        Settings::GetInstance().SetCaptureMinimizeChannelLabels(minimize);
}

void ChannelStore::SetHideFinders(bool hide)
{
    if (mSession)
        mSession->SetHideFinders(hide);
    else
        Settings::GetInstance().SetCaptureHideFinders(hide);
}

std::string ChannelStore::GetAnalyzerClientName(std::uint32_t analyzerIndex) const
{
    return mSession ? mSession->GetAnalyzerClientName(analyzerIndex)
                    : Settings::GetInstance().GetAnalyzerClientName(analyzerIndex);
}

void ChannelStore::SetAnalyzerClientName(std::uint32_t analyzerIndex, const std::string& name)
{
    if (mSession)
        mSession->SetAnalyzerClientName(analyzerIndex, name);
    else
        Settings::GetInstance().SetAnalyzerClientName(analyzerIndex, name);
}
