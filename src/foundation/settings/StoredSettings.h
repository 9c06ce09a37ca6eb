#pragma once

#include "foundation/settings/FinderSettings.h"
#include "foundation/settings/Settings.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The content of settings.xml. Each member is named as its element, misspellings included.
struct StoredSettings {
    using TextPair = std::pair<std::string, std::string>;

    // Every default, with a new installation id.
    StoredSettings();

    std::string ToXml() const;
    // False when the text is not whole; what came before the damage has then been taken.
    bool ReadXml(std::string_view text);

    // Replaces whatever a damaged file has left that the program could not work with.
    void Repair();

    static constexpr unsigned kClassVersion = 11;
    template <class Archive>
    void serialize(Archive& archive, unsigned version);

    int mWindowTopLeftXPosition = WindowGeometry().mX;
    int mWindowTopLeftYPosition = WindowGeometry().mY;
    int mWindowWidth = WindowGeometry().mWidth;
    int mWindowHeight = WindowGeometry().mHeight;
    bool mMaximixed = false;
    TextPair mLocale{"en-us", "English, United States"};
    bool mVorskHardwareHasRun = false;
    std::uint32_t mRunCount = 0;
    bool mLowerSampleRateOnError = true;
    bool mDontShowScreenshotRegionMessageBox = false;
    bool mAllowInternetAccess = true;
    bool mAskToChangeChannelNamesOnAnalyzerEdit = true;
    bool mProgressShowMoreDetail = true;
    bool mUsePngByDefault = true;
    bool mShowArrowKeysNotification = true;
    std::string mDefaultSaveAsPath;
    std::vector<std::string> mErrorFilesToIgnore;
    bool mAnimateZoom = true;
    PostCaptureViewBehavior mPostCaptureViewBehavior = PostCaptureViewBehavior::AroundTrigger;
    bool mUseAeroGlass = true;
    std::map<std::string, std::map<std::uint32_t, TextPair>> mAnalyzerExportDefaultExtension;
    std::string mDeveloperAnalyzerFolder;
    ChannelSettingsMap mCaptureChannelSettings;
    MetaDataPanelSettings mCaptureMetaDataPanelSettings;
    bool mCaptureMinimizeChannelLabels = false;
    bool mCaptureHideFinders = false;
    DisplayBase mDisplayBase = DisplayBase::Ascii;
    std::uint64_t mCapturePreTriggerBufferSize = 10'000'000;
    DataExportSettings mDataExportSettings;
    bool mVorsk16Use5Volts = false;
    // These five run in parallel, one entry per analyzer.
    std::vector<std::string> mAnalyzerSaveNames;
    std::vector<std::string> mAnalyzerSaveData;
    std::vector<bool> mAnalyzerSaveUseSystemDisplayBase;
    std::vector<DisplayBase> mAnalyzerSaveDisplayBase;
    std::vector<std::string> mAnalyzerSavedClientName;
    std::vector<std::uint32_t> mVorsk16ChannelSelection;
    std::string mInstallationId;
    LedBehavior mVorsk16LedBehavior = LedBehavior::Fade;
    bool mEnableSingleClickToZoom = true;
    bool mEnableLargeNumSamples = false;
    std::uint32_t mTcpSocketServerPort = 10429;
    bool mEnableSocketServer = false;
    std::vector<std::shared_ptr<DeviceConfiguration>> mDeviceConfigurations;
    DeviceId mCaptureDeviceId;
    std::map<DeviceType, SavedDeviceSettings> mSavedDeviceSettings;
    std::shared_ptr<TriggerSettings> mCaptureTriggerSettings = std::make_shared<TriggerSettings>();
    std::shared_ptr<InstantaneousSettings> mInstantaneousSettings = std::make_shared<InstantaneousSettings>();
    // Stored as four elements, which do not stand together.
    CaptureDuration mDuration;
    bool mEnableProtocolSearch = true;

private:
    template <class Archive>
    void SerializeCaptureSetUp(Archive& archive, unsigned version);

    // Reads an element that only older files have.
    template <class Value, class Archive>
    static Value ReadRetired(Archive& archive, const char* name)
    {
        Value value{};
        if constexpr (Archive::is_loading::value)
            Store(archive, name, value);
        return value;
    }

    void RepairAnalyzers();
    void RepairDevices();
};

template <class Archive>
void StoredSettings::serialize(Archive& archive, unsigned version)
{
    VORSK_STORE(archive, mWindowTopLeftXPosition);
    VORSK_STORE(archive, mWindowTopLeftYPosition);
    VORSK_STORE(archive, mWindowWidth);
    VORSK_STORE(archive, mWindowHeight);
    VORSK_STORE(archive, mMaximixed);
    VORSK_STORE(archive, mLocale);
    VORSK_STORE(archive, mVorskHardwareHasRun);
    VORSK_STORE(archive, mRunCount);
    VORSK_STORE(archive, mLowerSampleRateOnError);
    VORSK_STORE(archive, mDontShowScreenshotRegionMessageBox);
    VORSK_STORE(archive, mAllowInternetAccess);
    VORSK_STORE(archive, mAskToChangeChannelNamesOnAnalyzerEdit);
    VORSK_STORE(archive, mProgressShowMoreDetail);
    VORSK_STORE(archive, mUsePngByDefault);
    if (version >= 1) {
        VORSK_STORE(archive, mShowArrowKeysNotification);
        if (version <= 2)
            ReadRetired<bool>(archive, "mAnalyzerExportDefaultTxt");
        VORSK_STORE(archive, mDefaultSaveAsPath);
    }
    if (version >= 2) {
        VORSK_STORE(archive, mErrorFilesToIgnore);
        VORSK_STORE(archive, mAnimateZoom);
        VORSK_STORE(archive, mPostCaptureViewBehavior);
        VORSK_STORE(archive, mUseAeroGlass);
    }
    if (version >= 3) {
        VORSK_STORE(archive, mAnalyzerExportDefaultExtension);
        VORSK_STORE(archive, mDeveloperAnalyzerFolder);
    }
    if (version >= 5)
        SerializeCaptureSetUp(archive, version);
    if (version >= 6)
        VORSK_STORE(archive, mInstallationId);
    if (version >= 7) {
        VORSK_STORE(archive, mVorsk16LedBehavior);
        VORSK_STORE(archive, mEnableSingleClickToZoom);
        VORSK_STORE(archive, mEnableLargeNumSamples);
    }
    if (version >= 8)
        VORSK_STORE(archive, mTcpSocketServerPort);
    if (version >= 9)
        VORSK_STORE(archive, mEnableSocketServer);
    if (version >= 10)
        VORSK_STORE(archive, mAnalyzerSavedClientName);
    if (version >= 11) {
        VORSK_STORE(archive, mDeviceConfigurations);
        VORSK_STORE(archive, mCaptureDeviceId);
        VORSK_STORE(archive, mSavedDeviceSettings);
        Store(archive, "mSampleTimeSignificand", mDuration.mSampleTimeSignificand);
        Store(archive, "mSampleUnitScale", mDuration.mSampleUnitScale);
        VORSK_STORE(archive, mCaptureTriggerSettings);
        VORSK_STORE(archive, mInstantaneousSettings);
        Store(archive, "mRecordingSamples", mDuration.mRecordingSamples);
        Store(archive, "mRecordingType", mDuration.mRecordingType);
        VORSK_STORE(archive, mEnableProtocolSearch);
    }
}

template <class Archive>
void StoredSettings::SerializeCaptureSetUp(Archive& archive, unsigned version)
{
    if (version <= 10) {
        if (const auto finder = ReadRetired<std::shared_ptr<FinderSettings>>(archive, "mCaptureFinder"))
            mCaptureTriggerSettings = std::make_shared<TriggerSettings>(*finder);
        ReadRetired<std::uint64_t>(archive, "mCaptureDeviceId");
        ReadRetired<std::vector<SerializableChannel>>(archive, "mCaptureActiveChannels");
    }
    VORSK_STORE(archive, mCaptureChannelSettings);
    VORSK_STORE(archive, mCaptureMetaDataPanelSettings);
    VORSK_STORE(archive, mCaptureMinimizeChannelLabels);
    VORSK_STORE(archive, mCaptureHideFinders);
    VORSK_STORE(archive, mDisplayBase);
    if (version <= 10) {
        ReadRetired<std::uint32_t>(archive, "mCaptureSampleRateHz");
        ReadRetired<std::uint64_t>(archive, "mCaptureNumSamples");
    }
    VORSK_STORE(archive, mCapturePreTriggerBufferSize);
    VORSK_STORE(archive, mDataExportSettings);
    VORSK_STORE(archive, mVorsk16Use5Volts);
    VORSK_STORE(archive, mAnalyzerSaveNames);
    VORSK_STORE(archive, mAnalyzerSaveData);
    VORSK_STORE(archive, mAnalyzerSaveUseSystemDisplayBase);
    VORSK_STORE(archive, mAnalyzerSaveDisplayBase);
    VORSK_STORE(archive, mVorsk16ChannelSelection);
}
