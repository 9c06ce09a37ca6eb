// The life of the settings, and the accessors that have rules of their own.

#include "foundation/settings/Settings.h"

#include "foundation/ComputationUtilities.h"
#include "foundation/Environment.h"
#include "foundation/OnFirstUse.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/StoredSettings.h"

#include <QDir>
#include <QFileInfo>

Settings& Settings::GetInstance()
{
    return OnFirstUse<Settings>::Holder().Get([] {
        const QString path = Environment::Instance().GetSavedDataPath().absoluteFilePath("settings.xml");
        auto settings = std::make_unique<Settings>(path.toStdString());
        settings->Load();
        return settings;
    });
}

void Settings::DeleteInstance()
{
    OnFirstUse<Settings>::Holder().Delete();
}

Settings::Settings(std::string filePath) : mFilePath(std::move(filePath)), mStored(std::make_unique<StoredSettings>())
{
}

Settings::~Settings() = default;

WindowGeometry Settings::GetWindowGeometry() const
{
    const std::scoped_lock lock(mMutex);
    return {mStored->mWindowTopLeftXPosition, mStored->mWindowTopLeftYPosition, mStored->mWindowWidth,
            mStored->mWindowHeight, mStored->mMaximixed};
}

void Settings::SetWindowGeometry(const WindowGeometry& geometry)
{
    const std::scoped_lock lock(mMutex);
    mStored->mMaximixed = geometry.mMaximized;
    if (geometry.mMaximized)
        return;
    mStored->mWindowTopLeftXPosition = geometry.mX;
    mStored->mWindowTopLeftYPosition = geometry.mY;
    mStored->mWindowWidth = geometry.mWidth;
    mStored->mWindowHeight = geometry.mHeight;
}

void Settings::SetCaptureDeviceSettings(const DeviceSettings& device)
{
    std::vector<Channel> channels;
    for (std::uint32_t index = 0; index < device.GetChannelCount(); ++index) {
        if (device.Channel(index).IsDigitalEnabled())
            channels.emplace_back(device.GetDeviceId().mDeviceId, index);
    }
    VORSK_CHECK(!channels.empty(), "No channels were selected.");

    const std::scoped_lock lock(mMutex);
    mActiveChannels = std::move(channels);
    mCaptureDigitalSampleRateHz = device.GetSampleRateOption().DigitalSampleRateHzOrZero();
    mCaptureAnalogSampleRateHz = device.GetSampleRateOption().AnalogSampleRateHzOrZero();
}

void Settings::SetSampleTime(double significand, double unitScale)
{
    const std::scoped_lock lock(mMutex);
    mStored->mDuration.mSampleTimeSignificand = significand;
    mStored->mDuration.mSampleUnitScale = unitScale;
}

std::uint64_t Settings::GetCaptureNumSamples() const
{
    const std::scoped_lock lock(mMutex);
    const CaptureDuration& duration = mStored->mDuration;
    std::uint32_t multiplier = 1;
    const std::uint32_t rateHz = LcmWithFactors(mCaptureDigitalSampleRateHz, mCaptureAnalogSampleRateHz, &multiplier);
    if (duration.mRecordingType == RecordingType::ByTime)
        return TruncateToCount(rateHz * (duration.mSampleUnitScale * duration.mSampleTimeSignificand));
    // Deliberately in single precision: a count above 2^24 is rounded to the nearest float.
    return TruncateToCount(static_cast<float>(duration.mRecordingSamples) * static_cast<float>(multiplier));
}

SavedDeviceSettings Settings::GetSavedDeviceSettings(DeviceType type)
{
    const std::scoped_lock lock(mMutex);
    return mStored->mSavedDeviceSettings[type];
}

void Settings::SetSavedDeviceSettings(DeviceType type, SavedDeviceSettings saved)
{
    const std::scoped_lock lock(mMutex);
    mStored->mSavedDeviceSettings[type] = std::move(saved);
}

std::vector<SavedAnalyzer> Settings::GetSavedAnalyzers() const
{
    const std::scoped_lock lock(mMutex);
    std::vector<SavedAnalyzer> analyzers;
    for (std::size_t i = 0; i < mStored->mAnalyzerSaveNames.size(); ++i) {
        analyzers.push_back({mStored->mAnalyzerSaveNames[i], mStored->mAnalyzerSaveData[i],
                             mStored->mAnalyzerSaveUseSystemDisplayBase[i], mStored->mAnalyzerSaveDisplayBase[i],
                             mStored->mAnalyzerSavedClientName[i]});
    }
    return analyzers;
}

void Settings::SetSavedAnalyzers(const std::vector<SavedAnalyzer>& analyzers)
{
    const auto fill = [&analyzers](auto& list, auto member) {
        list.clear();
        for (const SavedAnalyzer& analyzer : analyzers)
            list.push_back(analyzer.*member);
    };
    const std::scoped_lock lock(mMutex);
    fill(mStored->mAnalyzerSaveNames, &SavedAnalyzer::mPluginName);
    fill(mStored->mAnalyzerSaveData, &SavedAnalyzer::mSettingsText);
    fill(mStored->mAnalyzerSaveUseSystemDisplayBase, &SavedAnalyzer::mUseSystemDisplayBase);
    fill(mStored->mAnalyzerSaveDisplayBase, &SavedAnalyzer::mDisplayBase);
    fill(mStored->mAnalyzerSavedClientName, &SavedAnalyzer::mClientName);
}

std::string Settings::GetAnalyzerClientName(std::uint32_t analyzerIndex) const
{
    const std::scoped_lock lock(mMutex);
    const auto found = mAnalyzerClientNames.find(analyzerIndex);
    return found == mAnalyzerClientNames.end() ? "" : found->second;
}

void Settings::SetAnalyzerClientName(std::uint32_t analyzerIndex, std::string name)
{
    const std::scoped_lock lock(mMutex);
    if (!name.empty())
        mAnalyzerClientNames[analyzerIndex] = std::move(name);
}

std::pair<std::string, std::string> Settings::GetAnalyzerExportDefaultExtension(const std::string& pluginName,
                                                                                std::uint32_t exportType)
{
    const std::scoped_lock lock(mMutex);
    return mStored->mAnalyzerExportDefaultExtension[pluginName][exportType];
}

void Settings::SetAnalyzerExportDefaultExtension(const std::string& pluginName, std::uint32_t exportType,
                                                 std::string fileTypeName, std::string extension)
{
    const std::scoped_lock lock(mMutex);
    mStored->mAnalyzerExportDefaultExtension[pluginName][exportType] = {std::move(fileTypeName), std::move(extension)};
}

std::string Settings::GetDefaultSaveAsFilePath(const std::string& fileName) const
{
    const QDir folder(QString::fromStdString(GetDefaultSaveAsPath()));
    return folder.absoluteFilePath(QString::fromStdString(fileName)).toStdString();
}

void Settings::SetDefaultSaveAsPath(const std::string& path)
{
    const QFileInfo given(QDir(QString::fromStdString(path)).absolutePath());
    const QFileInfo folder = given.isDir() ? given : QFileInfo(given.absolutePath());
    if (path.empty() || !folder.isDir())
        return;
    const std::scoped_lock lock(mMutex);
    mStored->mDefaultSaveAsPath = folder.absoluteFilePath().toStdString();
}

void Settings::AddErrorFileToIgnore(const std::string& path)
{
    const std::scoped_lock lock(mMutex);
    mStored->mErrorFilesToIgnore.push_back(QFileInfo(QString::fromStdString(path)).absoluteFilePath().toStdString());
}
