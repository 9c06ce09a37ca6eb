#include "core/files/LegacyFileImport.h"

#include "acquisition/storage/MemoryGuard.h"
#include "core/files/LegacyRecords.h"
#include "core/files/SessionFileError.h"
#include "core/files/StoreSerialization.h"
#include "foundation/VorskDebug.h"
#include "foundation/serialization/XmlInputArchive.h"
#include "foundation/settings/TriggerSettings.h"

#include <algorithm>
#include <istream>
#include <new>
#include <string_view>

// No archive here is asked for its closing root tag: all that counts has been read whole before it.

namespace {

constexpr auto Require = SessionFileError::ThrowUnless;

std::string ReadBytes(std::istream& stream, std::streamoff count)
{
    std::string bytes(static_cast<std::size_t>(count), '\0');
    Require(!stream.seekg(0).read(bytes.data(), count).fail(), "the file cannot be read");
    return bytes;
}

// The whole file, read a piece at a time after the memory guard has been asked for it: the text of a long capture
// can take more than is left, and memory that was only promised would be found missing while it is written.
std::string ReadWholeText(std::istream& stream, std::streamoff size)
{
    constexpr std::streamoff kPieceBytes = 1 << 20;
    std::string text;
    text.reserve(static_cast<std::size_t>(size));
    stream.seekg(0);
    for (std::streamoff done = 0; done < size;) {
        const std::streamoff piece = std::min(kPieceBytes, size - done);
        MemoryGuard::Instance().Require(static_cast<std::uint64_t>(piece));
        text.resize(static_cast<std::size_t>(done + piece));
        Require(!stream.read(text.data() + done, piece).fail(), "the file cannot be read");
        done += piece;
    }
    return text;
}

// The header comes first, so that a huge file of another kind is not read into memory.
std::string ReadArchiveText(std::istream& stream)
{
    constexpr std::streamoff kLongestHeader = 4096;
    const std::streamoff size = stream.seekg(0, std::ios::end).tellg();
    Require(size >= 0, "the file cannot be read");
    const std::string header = ReadBytes(stream, std::min(size, kLongestHeader));
    const XmlReader headerCheck(header);
    return ReadWholeText(stream, size);
}

CaptureSettings MakeCaptureSettings(const LegacySessionSettings& settings, const LegacyDeviceSettings& device,
                                    const std::vector<Channel>& channels)
{
    CaptureSettings capture;
    capture.mDigitalSampleRateHz = settings.mSampleRateHz;
    capture.mNumSamples = settings.mTargetPostTriggerSamples;
    capture.mPreTriggerBufferSize = settings.mTargetPreTriggerSamples;
    for (const Channel& channel : channels)
        capture.mChannels.emplace_back(device.mDeviceId, channel.mChannelIndex);
    // The samples of a model that is no longer known are worth as much as any.
    capture.mDeviceType = IsCaptureDevice(device.mType) ? device.mType : DeviceType::Vorsk;
    capture.mDeviceId = {device.mDeviceId, capture.mDeviceType};
    capture.mIsDemo = device.mIsFake;
    return capture;
}

// Only the first edge condition of the first widget counts; without one there is no trigger.
std::shared_ptr<TriggerSettings> ReadTrigger(std::string_view text)
{
    std::shared_ptr<std::vector<std::unique_ptr<LegacyEdgeFinderWidget>>> widgets;
    XmlInputArchive archive(text);
    Store(archive, "mEdgeFinderWidgets", widgets);

    const bool hasWidget = widgets && !widgets->empty() && widgets->front();
    const LegacyFinder* stored = hasWidget ? widgets->front()->mFinder.get() : nullptr;
    const LegacyEdgeCondition* storedCondition = stored ? stored->FindFirstEdgeCondition() : nullptr;

    FinderSettings finder;
    if (storedCondition) {
        FinderEdgeConditionSettings& condition = finder.GetState(0).GetEdgeCondition(0);
        condition.SetEdgeChannel(storedCondition->mEdgeChannel);
        condition.SetEdgeType(storedCondition->mPosedge);
        for (const Channel& channel : storedCondition->mHighChannels)
            condition.SetHighChannel(channel);
        for (const Channel& channel : storedCondition->mLowChannels)
            condition.SetLowChannel(channel);
        finder.SetUseAsSoftwareTrigger(stored->mUseAsSoftwareTrigger);
    }
    return std::make_shared<TriggerSettings>(finder);
}

AnalyzersRecord ReadAnalyzers(std::string_view text)
{
    LegacySessionAnalyzers analyzers;
    XmlInputArchive archive(text);
    Store(archive, "SessionAnalyzers", analyzers);

    // Earlier versions misspelled this plug-in's name.
    std::ranges::replace(analyzers.mNames, std::string("INI/O"), std::string("UNI/O"));
    const std::size_t count = analyzers.mNames.size();
    if (analyzers.mUseSystemDisplayBase.size() != count || analyzers.mDisplayBases.size() != count) {
        analyzers.mUseSystemDisplayBase.assign(count, true);
        analyzers.mDisplayBases.assign(count, DisplayBase::Binary);
    }
    Require(analyzers.IsWellFormed(), "the lists of analyzers are damaged");
    return analyzers;
}

} // namespace

SessionFileContent LegacyFileImport::LoadLegacyFile(std::istream& stream)
{
    const std::string text = ReadArchiveText(stream);
    XmlInputArchive file(text);

    std::string settingsText;
    LegacySessionSettings settings;
    std::vector<LegacyDeviceSettings> devices;
    std::vector<Channel> channels;
    Store(file, "settings_string", settingsText);
    XmlInputArchive settingsArchive(settingsText);
    Store(settingsArchive, "VorskSettings", settings);
    Store(settingsArchive, "mDevices", devices);
    Store(settingsArchive, "mChannels", channels);
    Require(!devices.empty(), "the file names no device");

    SessionFileContent content;
    LegacyViewState view;
    content.mIsOlder = true;
    content.mCapture = MakeCaptureSettings(settings, devices.front(), channels);
    Store(file, "mProgressManager", content.mProgress);
    Store(file, "mConditionManager", content.mConditions);
    Store(file, "mDeviceCollection", content.mSamples);
    Store(file, "mViewState", view);

    ApiClientSettingsPc& client = content.mClient;
    client.mZoom = view.mZoomSamplesPerPx;
    client.mPan = view.mPanStartingSample;
    client.mLabelsMinimized = settings.mMinimizeChannelLabels;
    client.mFindersHidden = settings.mHideFinders;
    for (const auto& [channel, row] : settings.mChannelSettings)
        client.mChannelDisplaySettings[{devices.front().mDeviceId, channel.mChannelIndex}] = row;
    client.mMetaDataSettings = settings.mMetaDataPanelSettings;
    client.mTriggerSetup = ReadTrigger(settings.mSavedEdgeFinderWidgets);

    try {
        content.mAnalyzers = ReadAnalyzers(settings.mSavedAnalyzers);
    } catch (const std::bad_alloc&) {
        // Memory that ran short says nothing of the analyzers, which would be lost for no fault of theirs.
        throw;
    } catch (const std::exception&) {
        VORSK_LOG("Failed to load LegacyAnalyzers");
    }
    return content;
}
