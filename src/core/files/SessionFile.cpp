#include "core/files/SessionFile.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/SessionFileError.h"
#include "core/files/StoreSerialization.h"
#include "core/files/archive/portable_iarchive.h"
#include "core/files/archive/portable_oarchive.h"
#include "foundation/settings/FinderSettings.h"
#include "foundation/settings/TriggerSettings.h"

namespace {

constexpr auto Require = SessionFileError::ThrowUnless;

constexpr const char* kFormat = "Data save2";
// It has neither a version nor a platform flag.
constexpr const char* kOldestFormat = "Data save";
constexpr std::uint32_t kFileVersion = 11;
constexpr std::uint32_t kFirstVersionWithLabels = 10;

// The binary archive keeps no names.
template <class Archive, class... Items>
void StoreItems(Archive& archive, Items&... items)
{
    (Store(archive, "", items), ...);
}

template <class Archive>
void StoreView(Archive& archive, ApiClientSettingsPc& client)
{
    StoreItems(archive, client.mZoom, client.mPan, client.mLabelsMinimized, client.mFindersHidden,
               client.mChannelDisplaySettings, client.mMetaDataSettings);
}

template <class Archive>
void StoreSamplesAndAnalyzers(Archive& archive, SessionFileContent& content)
{
    AnalyzersRecord& analyzers = content.mAnalyzers;
    StoreItems(archive, content.mProgress, content.mConditions, content.mSamples, analyzers.mNames,
               analyzers.mSettingsTexts, analyzers.mUseSystemDisplayBase, analyzers.mDisplayBases);
}

template <class Archive>
void StoreCurrentLayout(Archive& archive, SessionFileContent& content)
{
    CaptureSettings& capture = content.mCapture;
    ApiClientSettingsPc& client = content.mClient;
    StoreItems(archive, capture.mDigitalSampleRateHz, capture.mAnalogSampleRateHz, capture.mNumSamples,
               capture.mPreTriggerBufferSize, capture.mChannels, capture.mDeviceId, capture.mDeviceType,
               capture.mIsDemo);
    StoreView(archive, client);
    // It stands if the store's record is of a version without that rate.
    if constexpr (Archive::is_loading::value)
        content.mSamples.mCollectionAnalogSampleRateHz = capture.mAnalogSampleRateHz;
    StoreSamplesAndAnalyzers(archive, content);
    StoreItems(archive, client.mAnalyzerLabels, client.mTriggerSetup, client.mBookmarkList, client.mTimingMarkerList,
               client.mMeasurementList);
}

void ReadOlderLayout(portable_iarchive& archive, SessionFileContent& content, std::uint32_t version)
{
    CaptureSettings& capture = content.mCapture;
    ApiClientSettingsPc& client = content.mClient;
    content.mIsOlder = true;

    std::vector<std::uint32_t> channelIndexes;
    std::uint64_t deviceNumber = 0;
    StoreItems(archive, capture.mDigitalSampleRateHz, capture.mNumSamples, capture.mPreTriggerBufferSize,
               channelIndexes, deviceNumber, capture.mDeviceType, capture.mIsDemo);
    capture.mDeviceId = {deviceNumber, capture.mDeviceType};
    for (const std::uint32_t index : channelIndexes)
        capture.mChannels.emplace_back(deviceNumber, index);

    StoreView(archive, client);
    std::shared_ptr<FinderSettings> finder;
    StoreItems(archive, finder);
    Require(finder != nullptr, "the finder is missing");
    client.mTriggerSetup = std::make_shared<TriggerSettings>(*finder);

    StoreSamplesAndAnalyzers(archive, content);
    if (version >= kFirstVersionWithLabels)
        StoreItems(archive, client.mAnalyzerLabels);
    else
        client.mAnalyzerLabels = content.mAnalyzers.mNames;
}

} // namespace

void WriteSessionFile(std::ostream& stream, SessionFileContent content)
{
    portable_oarchive archive(stream);
    archive.save(std::string(kFormat));
    archive.save(kFileVersion);
    archive.save(true); // Written by a PC client.
    StoreCurrentLayout(archive, content);
}

SessionFileContent ReadSessionFile(std::istream& stream, bool isPcClient)
{
    portable_iarchive archive(stream);
    std::string format;
    std::uint32_t version = 1;
    bool isFromPcClient = true;
    archive.load(format);
    Require(format == kFormat || format == kOldestFormat, "the format is unknown");
    if (format == kFormat)
        StoreItems(archive, version, isFromPcClient);
    Require(isFromPcClient == isPcClient, "platform detection load incompatibility error.");

    SessionFileContent content;
    if (version >= kFileVersion)
        StoreCurrentLayout(archive, content);
    else
        ReadOlderLayout(archive, content, version);
    Require(content.mClient.mAnalyzerLabels.size() == content.mAnalyzers.mNames.size(), "loaded file not valid.");
    return content;
}
