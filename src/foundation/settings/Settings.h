#pragma once

#include "foundation/DeviceId.h"
#include "foundation/FixedPoint.h"
#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/DataExportSettings.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "foundation/settings/InstantaneousSettings.h"
#include "foundation/settings/MetaDataPanelSettings.h"
#include "foundation/settings/SavedDeviceSettings.h"
#include "foundation/settings/TriggerSettings.h"

#include <vorsk/Channel.h>
#include <vorsk/DisplayBase.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

class DeviceSettings;
struct StoredSettings;

// The first view of a new capture.
enum class PostCaptureViewBehavior : int { WholeCapture = 0, AroundTrigger = 1, PreviousView = 2 };

enum class RecordingType : int { ByTime = 0, BySampleCount = 1 };

// The length of a recording: significand times unit scale seconds, or a number of samples.
struct CaptureDuration {
    bool operator==(const CaptureDuration& other) const = default;

    double mSampleTimeSignificand = 1.0;
    double mSampleUnitScale = 1.0;
    std::uint64_t mRecordingSamples = 1000;
    RecordingType mRecordingType = RecordingType::ByTime;
};

struct WindowGeometry {
    bool operator==(const WindowGeometry& other) const = default;

    int mX = -1;
    int mY = -1;
    int mWidth = 800;
    int mHeight = 350;
    bool mMaximized = false;
};

struct SavedAnalyzer {
    bool operator==(const SavedAnalyzer& other) const = default;

    std::string mPluginName;
    std::string mSettingsText;
    bool mUseSystemDisplayBase = true;
    DisplayBase mDisplayBase = DisplayBase::Ascii;
    // The name that the user gave it; may be empty.
    std::string mClientName;
};

// Everything that the user sets and the program remembers, kept in settings.xml.
//
// Any thread may call any accessor: each copies under one lock. None saves; call Save to keep a change. Records handed
// out by shared pointer are the stored ones and the lock does not cover them: change them on the thread that saves.
class Settings {
public:
    // Made and loaded on first use.
    static Settings& GetInstance();
    // Does not save. No reference from GetInstance may be in use. A later GetInstance loads a new one.
    static void DeleteInstance();

    // Every default; reads no file.
    explicit Settings(std::string filePath);
    ~Settings();

    // Takes what is sound from the file, whatever it holds; a missing or damaged one is then written anew. A damaged
    // one is first kept whole beside it, with ".damaged" appended to its name.
    void Load();
    // A failure is logged and leaves the earlier file as it was; the values in memory stay in force. The first failure
    // is told once, with the file and the system's reason: on standard error, in the log and to the listener. A save
    // that then succeeds ends it, and tells the listener so with an empty text.
    bool Save();
    // That text; empty while no save has failed since the last that succeeded.
    std::string GetSaveFailure() const;
    // Hands the first failure to the listener, and its end: at once if a save has failed already, else on the thread of
    // the save. An empty function stops it; once this has returned, the one before is not called again.
    void SetSaveFailureListener(std::function<void(const std::string& text)> listener);

    // The program and its window.

    WindowGeometry GetWindowGeometry() const;
    // While maximized only the flag is taken, so that the normal geometry survives.
    void SetWindowGeometry(const WindowGeometry& geometry);
    std::string GetInstallationId() const;
    std::uint32_t GetRunCount() const;
    void SetRunCount(std::uint32_t count);
    bool GetVorskHardwareHasRun() const;
    void SetVorskHardwareHasRun(bool hasRun);
    bool GetAllowInternetAccess() const;
    void SetAllowInternetAccess(bool allow);
    bool GetEnableSocketServer() const;
    void SetEnableSocketServer(bool enable);
    std::uint32_t GetTcpSocketServerPort() const;
    void SetTcpSocketServerPort(std::uint32_t port);
    bool GetUseAeroGlass() const;
    void SetUseAeroGlass(bool use);
    // Not saved.
    int GetPreferencesPageIndex() const;
    void SetPreferencesPageIndex(int index);

    // The capture set-up.

    DeviceId GetCaptureDeviceId() const;
    void SetCaptureDeviceId(const DeviceId& deviceId);
    // Takes the device's enabled channels and its rates, which are not saved. A set-up with no channel on is fatal.
    void SetCaptureDeviceSettings(const DeviceSettings& device);
    std::vector<Channel> GetCaptureActiveChannels() const;
    // 0 when the set-up has no such rate.
    std::uint32_t GetCaptureDigitalSampleRateHz() const;
    std::uint32_t GetCaptureAnalogSampleRateHz() const;
    CaptureDuration GetCaptureDuration() const;
    void SetCaptureDuration(const CaptureDuration& duration);
    // Leaves the recording type alone.
    void SetSampleTime(double significand, double unitScale);
    // In the capture's time base. A negative time gives 0, and an absurd one the largest count.
    std::uint64_t GetCaptureNumSamples() const;
    std::uint64_t GetCapturePreTriggerBufferSize() const;
    void SetCapturePreTriggerBufferSize(std::uint64_t samples);
    // Never null; setting null sets a default record.
    std::shared_ptr<TriggerSettings> GetCaptureTriggerSettings() const;
    void SetCaptureTriggerSettings(std::shared_ptr<TriggerSettings> trigger);
    bool GetEnableLargeNumSamples() const;
    void SetEnableLargeNumSamples(bool enable);
    bool GetLowerSampleRateOnError() const;
    void SetLowerSampleRateOnError(bool lower);
    bool GetProgressShowMoreDetail() const;
    void SetProgressShowMoreDetail(bool show);

    // Devices.

    std::vector<std::shared_ptr<DeviceConfiguration>> GetDeviceConfigurations() const;
    void SetDeviceConfigurations(std::vector<std::shared_ptr<DeviceConfiguration>> configurations);
    // A type without a record is given a default one.
    SavedDeviceSettings GetSavedDeviceSettings(DeviceType type);
    void SetSavedDeviceSettings(DeviceType type, SavedDeviceSettings saved);
    LedBehavior GetVorsk16LedBehavior() const;
    void SetVorsk16LedBehavior(LedBehavior behavior);
    bool GetVorsk16Use5Volts() const;

    // The capture view.

    ChannelSettingsMap GetCaptureChannelSettings() const;
    void SetCaptureChannelSettings(ChannelSettingsMap channels);
    MetaDataPanelSettings GetCaptureMetaDataPanelSettings() const;
    void SetCaptureMetaDataPanelSettings(const MetaDataPanelSettings& panel);
    bool GetCaptureMinimizeChannelLabels() const;
    void SetCaptureMinimizeChannelLabels(bool minimize);
    bool GetCaptureHideFinders() const;
    void SetCaptureHideFinders(bool hide);
    // Never null.
    std::shared_ptr<InstantaneousSettings> GetInstantaneousSettings() const;
    bool GetAnimateZoom() const;
    void SetAnimateZoom(bool animate);
    bool GetEnableSingleClickToZoom() const;
    void SetEnableSingleClickToZoom(bool enable);
    PostCaptureViewBehavior GetPostCaptureViewBehavior() const;
    void SetPostCaptureViewBehavior(PostCaptureViewBehavior behavior);
    // The view of the capture that was replaced, not saved: its zoom (0 for none) and its left edge from the trigger.
    Brelix::FixedPoint GetPreviousViewZoom() const;
    void SetPreviousViewZoom(Brelix::FixedPoint zoom);
    Brelix::FixedPoint GetPreviousViewOffset() const;
    void SetPreviousViewOffset(Brelix::FixedPoint offset);

    // Analyzers.

    DisplayBase GetDisplayBase() const;
    void SetDisplayBase(DisplayBase base);
    std::vector<SavedAnalyzer> GetSavedAnalyzers() const;
    void SetSavedAnalyzers(const std::vector<SavedAnalyzer>& analyzers);
    // The names that the user gave, by analyzer index; not saved. "" when there is none; setting "" changes nothing.
    std::string GetAnalyzerClientName(std::uint32_t analyzerIndex) const;
    void SetAnalyzerClientName(std::uint32_t analyzerIndex, std::string name);
    std::map<std::uint32_t, std::string> GetAnalyzerClientNames() const;
    // The file type's name and its extension. A missing entry is added with two empty texts.
    std::pair<std::string, std::string> GetAnalyzerExportDefaultExtension(const std::string& pluginName,
                                                                          std::uint32_t exportType);
    void SetAnalyzerExportDefaultExtension(const std::string& pluginName, std::uint32_t exportType,
                                           std::string fileTypeName, std::string extension);
    void SetAskToChangeChannelNamesOnAnalyzerEdit(bool ask);
    std::string GetDeveloperAnalyzerFolder() const;
    void SetDeveloperAnalyzerFolder(std::string folder);
    bool GetEnableProtocolSearch() const;
    void SetEnableProtocolSearch(bool enable);

    // Files.

    std::string GetDefaultSaveAsPath() const;
    // `fileName` in the default folder; an absolute name comes back as it is.
    std::string GetDefaultSaveAsFilePath(const std::string& fileName) const;
    // Takes a folder, or the folder of a file; when neither exists nothing changes.
    void SetDefaultSaveAsPath(const std::string& path);
    DataExportSettings GetDataExportSettings() const;
    void SetDataExportSettings(DataExportSettings options);
    bool GetUsePngByDefault() const;
    void SetUsePngByDefault(bool use);
    bool GetDontShowScreenshotRegionMessageBox() const;
    void SetDontShowScreenshotRegionMessageBox(bool dontShow);
    // Absolute paths of the error reports that are not to be offered again.
    std::vector<std::string> GetErrorFilesToIgnore() const;
    void AddErrorFileToIgnore(const std::string& path);

private:
    // Returns false when a failure has been told before.
    bool TellFirstSaveFailure(const std::string& reason);
    void ForgetSaveFailure();

    template <class Value>
    Value Read(const Value& member) const;
    template <class Value>
    void Write(Value& member, Value value);

    const std::string mFilePath;
    // Keeps saves in order without making accessors wait for the disk. Taken before mMutex.
    std::mutex mFileMutex;

    // Guards the two below. Held while the listener runs.
    mutable std::mutex mSaveFailureMutex;
    std::string mSaveFailure;
    std::function<void(const std::string&)> mSaveFailureListener;

    mutable std::mutex mMutex;
    const std::unique_ptr<StoredSettings> mStored;
    Brelix::FixedPoint mPreviousViewZoom;
    Brelix::FixedPoint mPreviousViewOffset;
    int mPreferencesPageIndex = 0;
    std::uint32_t mCaptureAnalogSampleRateHz = 0;
    std::uint32_t mCaptureDigitalSampleRateHz = 24'000'000;
    std::vector<Channel> mActiveChannels;
    std::map<std::uint32_t, std::string> mAnalyzerClientNames;
};
