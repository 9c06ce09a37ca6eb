#include "foundation/settings/StoredSettings.h"

#include "foundation/Environment.h"
#include "foundation/serialization/Repair.h"

#include <QUuid>

#include <algorithm>
#include <limits>

namespace {

constexpr int kLargestCoordinate = 32767;
constexpr std::uint32_t kLargestPort = 65535;

void RepairDuration(CaptureDuration& duration)
{
    const CaptureDuration defaults;
    constexpr double kLargest = std::numeric_limits<double>::max();
    KeepInRange(duration.mSampleTimeSignificand, 0.0, kLargest, defaults.mSampleTimeSignificand);
    KeepInRange(duration.mSampleUnitScale, std::numeric_limits<double>::min(), kLargest, defaults.mSampleUnitScale);
    if (duration.mRecordingType != RecordingType::ByTime)
        duration.mRecordingType = RecordingType::BySampleCount;
}

} // namespace

StoredSettings::StoredSettings()
    : mDefaultSaveAsPath(Environment::Instance().GetDesktopPath().absolutePath().toStdString()),
      mInstallationId(QUuid::createUuid().toString(QUuid::WithBraces).toStdString())
{
}

void StoredSettings::Repair()
{
    const StoredSettings defaults;
    KeepInRange(mWindowTopLeftXPosition, -kLargestCoordinate, kLargestCoordinate, defaults.mWindowTopLeftXPosition);
    KeepInRange(mWindowTopLeftYPosition, -kLargestCoordinate, kLargestCoordinate, defaults.mWindowTopLeftYPosition);
    KeepInRange(mWindowWidth, 1, kLargestCoordinate, defaults.mWindowWidth);
    KeepInRange(mWindowHeight, 1, kLargestCoordinate, defaults.mWindowHeight);
    KeepUpTo(mPostCaptureViewBehavior, PostCaptureViewBehavior::PreviousView, defaults.mPostCaptureViewBehavior);
    KeepUpTo(mDisplayBase, DisplayBase::AsciiHex, defaults.mDisplayBase);
    KeepUpTo(mVorsk16LedBehavior, LedBehavior::Fade, defaults.mVorsk16LedBehavior);
    KeepUpTo(mTcpSocketServerPort, kLargestPort, defaults.mTcpSocketServerPort);
    if (mInstallationId.empty())
        mInstallationId = defaults.mInstallationId;
    if (!mInstantaneousSettings)
        mInstantaneousSettings = defaults.mInstantaneousSettings;
    if (!mCaptureTriggerSettings)
        mCaptureTriggerSettings = defaults.mCaptureTriggerSettings;
    mCaptureTriggerSettings->Repair();
    mDataExportSettings.Repair();
    for (auto& [channel, row] : mCaptureChannelSettings) {
        if (!row.HasValidSizeScale())
            row.mSizeScale = 1.0;
    }
    RepairDuration(mDuration);
    RepairAnalyzers();
    RepairDevices();
}

// An analyzer needs its plug-in's name and its settings text. The rest has defaults, and older files lack some of it.
void StoredSettings::RepairAnalyzers()
{
    const SavedAnalyzer defaults;
    const std::size_t count = std::min(mAnalyzerSaveNames.size(), mAnalyzerSaveData.size());
    mAnalyzerSaveNames.resize(count);
    mAnalyzerSaveData.resize(count);
    mAnalyzerSaveUseSystemDisplayBase.resize(count, defaults.mUseSystemDisplayBase);
    mAnalyzerSaveDisplayBase.resize(count, defaults.mDisplayBase);
    mAnalyzerSavedClientName.resize(count);
    for (DisplayBase& base : mAnalyzerSaveDisplayBase)
        KeepUpTo(base, DisplayBase::AsciiHex, defaults.mDisplayBase);
}

void StoredSettings::RepairDevices()
{
    std::erase_if(mDeviceConfigurations,
                  [](const auto& device) { return !device || !IsCaptureDevice(device->GetDeviceType()); });
    for (const auto& device : mDeviceConfigurations) {
        LedBehavior behavior = device->GetVorsk16LedBehavior();
        KeepUpTo(behavior, LedBehavior::Fade, LedBehavior::Fade);
        device->SetVorsk16LedBehavior(behavior);
    }
    if (!IsCaptureDevice(mCaptureDeviceId.mDeviceType))
        mCaptureDeviceId = DeviceId();
}
