// The accessors that only copy a member in or out.

#include "foundation/settings/Settings.h"
#include "foundation/settings/StoredSettings.h"

template <class Value>
Value Settings::Read(const Value& member) const
{
    const std::scoped_lock lock(mMutex);
    return member;
}

template <class Value>
void Settings::Write(Value& member, Value value)
{
    const std::scoped_lock lock(mMutex);
    member = std::move(value);
}

std::string Settings::GetInstallationId() const
{
    return Read(mStored->mInstallationId);
}

std::uint32_t Settings::GetRunCount() const
{
    return Read(mStored->mRunCount);
}

void Settings::SetRunCount(std::uint32_t count)
{
    Write(mStored->mRunCount, count);
}

bool Settings::GetVorskHardwareHasRun() const
{
    return Read(mStored->mVorskHardwareHasRun);
}

void Settings::SetVorskHardwareHasRun(bool hasRun)
{
    Write(mStored->mVorskHardwareHasRun, hasRun);
}

bool Settings::GetAllowInternetAccess() const
{
    return Read(mStored->mAllowInternetAccess);
}

void Settings::SetAllowInternetAccess(bool allow)
{
    Write(mStored->mAllowInternetAccess, allow);
}

bool Settings::GetEnableSocketServer() const
{
    return Read(mStored->mEnableSocketServer);
}

void Settings::SetEnableSocketServer(bool enable)
{
    Write(mStored->mEnableSocketServer, enable);
}

std::uint32_t Settings::GetTcpSocketServerPort() const
{
    return Read(mStored->mTcpSocketServerPort);
}

void Settings::SetTcpSocketServerPort(std::uint32_t port)
{
    Write(mStored->mTcpSocketServerPort, port);
}

bool Settings::GetUseAeroGlass() const
{
    return Read(mStored->mUseAeroGlass);
}

void Settings::SetUseAeroGlass(bool use)
{
    Write(mStored->mUseAeroGlass, use);
}

int Settings::GetPreferencesPageIndex() const
{
    return Read(mPreferencesPageIndex);
}

void Settings::SetPreferencesPageIndex(int index)
{
    Write(mPreferencesPageIndex, index);
}

DeviceId Settings::GetCaptureDeviceId() const
{
    return Read(mStored->mCaptureDeviceId);
}

void Settings::SetCaptureDeviceId(const DeviceId& deviceId)
{
    Write(mStored->mCaptureDeviceId, deviceId);
}

std::vector<Channel> Settings::GetCaptureActiveChannels() const
{
    return Read(mActiveChannels);
}

std::uint32_t Settings::GetCaptureDigitalSampleRateHz() const
{
    return Read(mCaptureDigitalSampleRateHz);
}

std::uint32_t Settings::GetCaptureAnalogSampleRateHz() const
{
    return Read(mCaptureAnalogSampleRateHz);
}

CaptureDuration Settings::GetCaptureDuration() const
{
    return Read(mStored->mDuration);
}

void Settings::SetCaptureDuration(const CaptureDuration& duration)
{
    Write(mStored->mDuration, duration);
}

std::uint64_t Settings::GetCapturePreTriggerBufferSize() const
{
    return Read(mStored->mCapturePreTriggerBufferSize);
}

void Settings::SetCapturePreTriggerBufferSize(std::uint64_t samples)
{
    Write(mStored->mCapturePreTriggerBufferSize, samples);
}

std::shared_ptr<TriggerSettings> Settings::GetCaptureTriggerSettings() const
{
    return Read(mStored->mCaptureTriggerSettings);
}

void Settings::SetCaptureTriggerSettings(std::shared_ptr<TriggerSettings> trigger)
{
    Write(mStored->mCaptureTriggerSettings, trigger ? std::move(trigger) : std::make_shared<TriggerSettings>());
}

bool Settings::GetEnableLargeNumSamples() const
{
    return Read(mStored->mEnableLargeNumSamples);
}

void Settings::SetEnableLargeNumSamples(bool enable)
{
    Write(mStored->mEnableLargeNumSamples, enable);
}

bool Settings::GetLowerSampleRateOnError() const
{
    return Read(mStored->mLowerSampleRateOnError);
}

void Settings::SetLowerSampleRateOnError(bool lower)
{
    Write(mStored->mLowerSampleRateOnError, lower);
}

bool Settings::GetProgressShowMoreDetail() const
{
    return Read(mStored->mProgressShowMoreDetail);
}

void Settings::SetProgressShowMoreDetail(bool show)
{
    Write(mStored->mProgressShowMoreDetail, show);
}

std::vector<std::shared_ptr<DeviceConfiguration>> Settings::GetDeviceConfigurations() const
{
    return Read(mStored->mDeviceConfigurations);
}

void Settings::SetDeviceConfigurations(std::vector<std::shared_ptr<DeviceConfiguration>> configurations)
{
    Write(mStored->mDeviceConfigurations, std::move(configurations));
}

LedBehavior Settings::GetVorsk16LedBehavior() const
{
    return Read(mStored->mVorsk16LedBehavior);
}

void Settings::SetVorsk16LedBehavior(LedBehavior behavior)
{
    Write(mStored->mVorsk16LedBehavior, behavior);
}

bool Settings::GetVorsk16Use5Volts() const
{
    return Read(mStored->mVorsk16Use5Volts);
}

ChannelSettingsMap Settings::GetCaptureChannelSettings() const
{
    return Read(mStored->mCaptureChannelSettings);
}

void Settings::SetCaptureChannelSettings(ChannelSettingsMap channels)
{
    Write(mStored->mCaptureChannelSettings, std::move(channels));
}

MetaDataPanelSettings Settings::GetCaptureMetaDataPanelSettings() const
{
    return Read(mStored->mCaptureMetaDataPanelSettings);
}

void Settings::SetCaptureMetaDataPanelSettings(const MetaDataPanelSettings& panel)
{
    Write(mStored->mCaptureMetaDataPanelSettings, panel);
}

bool Settings::GetCaptureMinimizeChannelLabels() const
{
    return Read(mStored->mCaptureMinimizeChannelLabels);
}

void Settings::SetCaptureMinimizeChannelLabels(bool minimize)
{
    Write(mStored->mCaptureMinimizeChannelLabels, minimize);
}

bool Settings::GetCaptureHideFinders() const
{
    return Read(mStored->mCaptureHideFinders);
}

void Settings::SetCaptureHideFinders(bool hide)
{
    Write(mStored->mCaptureHideFinders, hide);
}

std::shared_ptr<InstantaneousSettings> Settings::GetInstantaneousSettings() const
{
    return Read(mStored->mInstantaneousSettings);
}

bool Settings::GetAnimateZoom() const
{
    return Read(mStored->mAnimateZoom);
}

void Settings::SetAnimateZoom(bool animate)
{
    Write(mStored->mAnimateZoom, animate);
}

bool Settings::GetEnableSingleClickToZoom() const
{
    return Read(mStored->mEnableSingleClickToZoom);
}

void Settings::SetEnableSingleClickToZoom(bool enable)
{
    Write(mStored->mEnableSingleClickToZoom, enable);
}

PostCaptureViewBehavior Settings::GetPostCaptureViewBehavior() const
{
    return Read(mStored->mPostCaptureViewBehavior);
}

void Settings::SetPostCaptureViewBehavior(PostCaptureViewBehavior behavior)
{
    Write(mStored->mPostCaptureViewBehavior, behavior);
}

Brelix::FixedPoint Settings::GetPreviousViewZoom() const
{
    return Read(mPreviousViewZoom);
}

void Settings::SetPreviousViewZoom(Brelix::FixedPoint zoom)
{
    Write(mPreviousViewZoom, zoom);
}

Brelix::FixedPoint Settings::GetPreviousViewOffset() const
{
    return Read(mPreviousViewOffset);
}

void Settings::SetPreviousViewOffset(Brelix::FixedPoint offset)
{
    Write(mPreviousViewOffset, offset);
}

DisplayBase Settings::GetDisplayBase() const
{
    return Read(mStored->mDisplayBase);
}

void Settings::SetDisplayBase(DisplayBase base)
{
    Write(mStored->mDisplayBase, base);
}

std::map<std::uint32_t, std::string> Settings::GetAnalyzerClientNames() const
{
    return Read(mAnalyzerClientNames);
}

void Settings::SetAskToChangeChannelNamesOnAnalyzerEdit(bool ask)
{
    Write(mStored->mAskToChangeChannelNamesOnAnalyzerEdit, ask);
}

std::string Settings::GetDeveloperAnalyzerFolder() const
{
    return Read(mStored->mDeveloperAnalyzerFolder);
}

void Settings::SetDeveloperAnalyzerFolder(std::string folder)
{
    Write(mStored->mDeveloperAnalyzerFolder, std::move(folder));
}

bool Settings::GetEnableProtocolSearch() const
{
    return Read(mStored->mEnableProtocolSearch);
}

void Settings::SetEnableProtocolSearch(bool enable)
{
    Write(mStored->mEnableProtocolSearch, enable);
}

std::string Settings::GetDefaultSaveAsPath() const
{
    return Read(mStored->mDefaultSaveAsPath);
}

DataExportSettings Settings::GetDataExportSettings() const
{
    return Read(mStored->mDataExportSettings);
}

void Settings::SetDataExportSettings(DataExportSettings options)
{
    Write(mStored->mDataExportSettings, std::move(options));
}

bool Settings::GetUsePngByDefault() const
{
    return Read(mStored->mUsePngByDefault);
}

void Settings::SetUsePngByDefault(bool use)
{
    Write(mStored->mUsePngByDefault, use);
}

bool Settings::GetDontShowScreenshotRegionMessageBox() const
{
    return Read(mStored->mDontShowScreenshotRegionMessageBox);
}

void Settings::SetDontShowScreenshotRegionMessageBox(bool dontShow)
{
    Write(mStored->mDontShowScreenshotRegionMessageBox, dontShow);
}

std::vector<std::string> Settings::GetErrorFilesToIgnore() const
{
    return Read(mStored->mErrorFilesToIgnore);
}
