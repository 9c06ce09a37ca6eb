#include "BoostWrittenFiles.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/files/StoreSerialization.h"
#include "core/files/archive/portable_oarchive.h"
#include "foundation/settings/DataExportSettings.h"
#include "foundation/settings/TriggerSettings.h"

#include <boost/archive/detail/archive_serializer_map.hpp>
#include <boost/archive/detail/common_oarchive.hpp>
#include <boost/archive/impl/archive_serializer_map.ipp>
#include <boost/archive/xml_oarchive.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/set.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <sstream>
#include <stdexcept>

// Boost decides which tokens there are. Only the bytes of single values come from our own writer.
class ReferenceArchive : public boost::archive::detail::common_oarchive<ReferenceArchive> {
public:
    explicit ReferenceArchive(std::ostream& stream) : mValues(stream) {}

    template <class T>
    void save_override(const T& value)
    {
        common_oarchive::save_override(value);
    }
    void save_override(const boost::archive::class_id_optional_type&) {}
    void save_override(const boost::archive::class_name_type&) { throw std::logic_error("a class name"); }

    template <class T>
    void save(const T& value)
    {
        if constexpr (std::is_arithmetic_v<T> || std::same_as<T, std::string>)
            mValues.save(value);
        else if constexpr (std::same_as<T, boost::archive::tracking_type>)
            mValues.save(static_cast<bool>(value));
        else if constexpr (std::derived_from<T, boost::archive::class_id_type>)
            mValues.save(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)));
        else
            mValues.save(static_cast<std::uint32_t>(value));
    }
    void save_binary(const void* data, std::size_t size) { mValues.save_binary(data, size); }

private:
    portable_oarchive mValues;
};

template class boost::archive::detail::archive_serializer_map<ReferenceArchive>;

namespace {

// Writes name, value, name, value...
template <class Archive, class Value, class... Rest>
void Put(Archive& archive, const char* name, const Value& value, const Rest&... rest)
{
    archive << boost::make_nvp(name, value);
    if constexpr (sizeof...(rest) != 0)
        Put(archive, rest...);
}

template <class... Values>
void PutUnnamed(ReferenceArchive& archive, const Values&... values)
{
    (archive << ... << values);
}

// A stored class of its own for each `body`, which writes its members.
template <unsigned Version, class Body>
struct WrittenBy {
    static constexpr unsigned kClassVersion = Version;
    void serialize(auto& archive, unsigned) { mBody(archive); }
    Body mBody;
};

template <unsigned Version, class Body>
WrittenBy<Version, Body> Record(Body body)
{
    return {body};
}

template <class T>
std::shared_ptr<T> Shared(const T& value)
{
    return std::make_shared<T>(value);
}

struct OldChannel {
    static constexpr unsigned kClassVersion = 4;
    void serialize(auto& archive, unsigned)
    {
        Put(archive, "upper_device_id", static_cast<std::uint32_t>(mChannel.mDeviceId >> 32), "lower_device_id",
            static_cast<std::uint32_t>(mChannel.mDeviceId), "mChannelIndex", mChannel.mChannelIndex);
    }
    bool operator<(const OldChannel& other) const { return mChannel < other.mChannel; }
    Channel mChannel;
};

std::vector<OldChannel> OldChannels(const auto& channels, std::uint64_t deviceOffset = 0)
{
    std::vector<OldChannel> old;
    for (const Channel& channel : channels)
        old.push_back({{channel.mDeviceId + deviceOffset, channel.mChannelIndex}});
    return old;
}

struct OldRow {
    static constexpr unsigned kClassVersion = 2;
    void serialize(auto& archive, unsigned)
    {
        Put(archive, "mR", mRow.mR, "mG", mRow.mG, "mB", mRow.mB, "mA", mRow.mA, "mDisplayIndex", mRow.mDisplayIndex,
            "mLabel", mRow.mLabel, "mMinimized", mRow.mMinimized, "mInvertData", mRow.mInvertData);
    }
    ChannelSettings mRow;
};

std::map<OldChannel, OldRow> OldRows(const ChannelSettingsMap& rows, std::uint64_t deviceOffset = 0)
{
    std::map<OldChannel, OldRow> old;
    for (const auto& [channel, row] : rows)
        old[{{channel.mDeviceId + deviceOffset, channel.mChannelIndex}}] = {row};
    return old;
}

auto OldFinder(const TriggerSettings& trigger)
{
    const auto condition = Shared(Record<1>([&trigger](auto& archive) {
        Put(archive, "mNextStateIndex", UINT32_MAX, "mEdgeChannel", OldChannel{trigger.GetTriggerChannel()}, "mPosedge",
            trigger.mTriggerType == TriggerType::RisingEdge, "mLowChannels",
            OldChannels(trigger.GetRequiredLowChannels()), "mHighChannels",
            OldChannels(trigger.GetRequiredHighChannels()));
    }));
    const auto state = Shared(Record<1>([condition](auto& archive) {
        Put(archive, "mName", std::string("State 1"), "mNumRepeats", 0u, "mNextStateOnRepeat", UINT32_MAX - 1, "mDelay",
            std::uint64_t{0}, "mNextStateOnDelay", UINT32_MAX - 1, "mEdgeConditions", std::vector{condition.get()});
    }));
    return Shared(Record<1>([state](auto& archive) {
        Put(archive, "mName", std::string("Edge Finder"), "mUse", true, "mUseAsSoftwareTrigger", true,
            "mUseAsHardwareTrigger", false, "mStates", std::vector{state.get()});
    }));
}

template <unsigned StoreVersion>
void PutOldSamples(auto& outer, const SessionFileContent& content)
{
    const auto progress = Record<10>([&p = content.mProgress](auto& archive) {
        std::map<std::uint64_t, DataSourceProgress> sources;
        for (const auto& [id, source] : p.mDataSources)
            sources[id.mDeviceId] = source;
        Put(archive, "mFirstSample", p.mFirstSample, "mTriggerSample", p.mTriggerSample, "mTargetSample",
            p.mTargetSample, "mTriggerPending", p.mTriggerPending, "mTriggered", p.mTriggered, "mPostTriggerSamples",
            p.mPostTriggerSamples, "mPreTriggerBufferSize", p.mPreTriggerBufferSize, "mError", p.mError, "mIsTrigger",
            p.mIsTrigger, "mInitialProcessedDataAvalible", p.mInitialProcessedDataAvalible, "mDataSources", sources);
    });
    const auto device = Shared(Record<10>([&d = *content.mSamples.mDevices.front()](auto& archive) {
        Put(archive, "mEndingSampleProcessed", d.mEndingSampleProcessed, "mBitCollections", d.mBitCollections,
            "mSampleRateMultiplier", d.mSampleRateMultiplier, "mChannels", OldChannels(d.mChannels));
    }));
    const auto store = Record<StoreVersion>([&s = content.mSamples, device](auto& archive) {
        Put(archive, "mCollectionSampleRateHz", s.mCollectionSampleRateHz, "mDeviceIdToIndex", s.mDeviceIdToIndex,
            "mDevices", std::vector{device});
        if (StoreVersion >= 7)
            Put(archive, "device_id_count", 1u, "device_id", s.mDeviceIds.front());
        else
            Put(archive, "mDeviceIds", s.mDeviceIds);
        Put(archive, "mChannels", OldChannels(s.mChannels), "mDeviceSampleRates", s.mDeviceSampleRates);
    });
    Put(outer, "mProgressManager", progress, "mConditionManager", content.mConditions, "mDeviceCollection", store);
}

// The text is taken before the archive has closed its root, which is how nested archives came to lack that tag.
std::string NestedXml(const auto&... elements)
{
    std::ostringstream stream;
    boost::archive::xml_oarchive archive(stream);
    Put(archive, elements...);
    return stream.str();
}

template <bool IsLate>
std::string SettingsXml(const SessionFileContent& content)
{
    constexpr std::uint64_t kOtherDevice = 6;
    const CaptureSettings& capture = content.mCapture;
    const ApiClientSettingsPc& client = content.mClient;

    auto widget = Record<0>([&](auto& archive) { Put(archive, "mFinder", OldFinder(*client.mTriggerSetup)); });
    const auto analyzers = Record<(IsLate ? 3 : 2)>([&a = content.mAnalyzers](auto& archive) {
        Put(archive, "mAnalyzerNameStrings", a.mNames, "mAnalyzerSettingsStrings", a.mSettingsTexts);
        if (IsLate) {
            Put(archive, "mAnalyzerUseSystemDisplayBase", a.mUseSystemDisplayBase, "mAnalyzerDisplayBase",
                a.mDisplayBases);
        }
    });
    const std::string analyzersXml = NestedXml("SessionAnalyzers", analyzers);
    const std::string findersXml = NestedXml("mEdgeFinderWidgets", Shared(std::vector{&widget}));

    const auto settings = Record<(IsLate ? 4 : 3)>([&](auto& archive) {
        Put(archive, "mSampleRateHz", capture.mDigitalSampleRateHz, "mTargetPreTriggerSamples",
            capture.mPreTriggerBufferSize, "mTargetPostTriggerSamples", capture.mNumSamples, "mDisplayBase", 2,
            "mChannelSettings", OldRows(client.mChannelDisplaySettings, kOtherDevice), "mMetaDataPanelSettings",
            client.mMetaDataSettings, "mDataExportSettings", DataExportSettings(), "mSavedAnalyzers", analyzersXml,
            "mSavedEdgeFinderWidgets", findersXml);
        if (IsLate)
            Put(archive, "mMinimizeChannelLabels", client.mLabelsMinimized, "mHideFinders", client.mFindersHidden);
    });
    const auto device = Record<0>([&](auto& archive) {
        Put(archive, "mDeviceId", capture.mDeviceId.mDeviceId, "mType", capture.mDeviceType, "mUse", true, "mIsFake",
            capture.mIsDemo, "mChannels", OldChannels(capture.mChannels), "mName", std::string("Bench <1>"));
    });
    return NestedXml("VorskSettings", settings, "mDevices", std::vector{device}, "mChannels",
                     OldChannels(capture.mChannels, kOtherDevice));
}

} // namespace

std::string WriteCurrentLayout(const SessionFileContent& content, std::uint32_t fileVersion)
{
    const auto& [capture, client, progress, conditions, samples, analyzers, isOlder] = content;
    std::ostringstream stream;
    ReferenceArchive archive(stream);
    PutUnnamed(archive, std::string("Data save2"), fileVersion, true, capture.mDigitalSampleRateHz,
               capture.mAnalogSampleRateHz, capture.mNumSamples, capture.mPreTriggerBufferSize, capture.mChannels,
               capture.mDeviceId, capture.mDeviceType, capture.mIsDemo, client.mZoom, client.mPan,
               client.mLabelsMinimized, client.mFindersHidden, client.mChannelDisplaySettings, client.mMetaDataSettings,
               progress, conditions, samples, analyzers.mNames, analyzers.mSettingsTexts,
               analyzers.mUseSystemDisplayBase, analyzers.mDisplayBases, client.mAnalyzerLabels, client.mTriggerSetup,
               client.mBookmarkList, client.mTimingMarkerList, client.mMeasurementList);
    return stream.str();
}

std::string WriteOlderLayout(const SessionFileContent& content, std::uint32_t fileVersion)
{
    const auto& [capture, client, progress, conditions, samples, analyzers, isOlder] = content;
    std::ostringstream stream;
    ReferenceArchive archive(stream);
    if (fileVersion == 1)
        PutUnnamed(archive, std::string("Data save"));
    else
        PutUnnamed(archive, std::string("Data save2"), fileVersion, true);
    // Boost knows a tracked object by its address, so this one must last.
    const auto finder = OldFinder(*client.mTriggerSetup);
    PutUnnamed(archive, capture.mDigitalSampleRateHz, capture.mNumSamples, capture.mPreTriggerBufferSize,
               Channel::GetChannelIndexes(capture.mChannels), capture.mDeviceId.mDeviceId, capture.mDeviceType,
               capture.mIsDemo, client.mZoom, client.mPan, client.mLabelsMinimized, client.mFindersHidden,
               OldRows(client.mChannelDisplaySettings), client.mMetaDataSettings, finder);
    PutOldSamples<6>(archive, content);
    PutUnnamed(archive, analyzers.mNames, analyzers.mSettingsTexts, analyzers.mUseSystemDisplayBase,
               analyzers.mDisplayBases);
    if (fileVersion >= 10)
        PutUnnamed(archive, client.mAnalyzerLabels);
    return stream.str();
}

std::string WriteXmlFormat(const SessionFileContent& content, XmlForm form)
{
    std::ostringstream stream;
    {
        boost::archive::xml_oarchive file(stream);
        Put(file, "settings_string", form == XmlForm::Late ? SettingsXml<true>(content) : SettingsXml<false>(content));
        PutOldSamples<7>(file, content);
        Put(file, "mViewState", Record<0>([&](auto& archive) {
                Put(archive, "mSampleRateHz", content.mCapture.mDigitalSampleRateHz, "mZoomSamplesPerPx",
                    content.mClient.mZoom, "mPanStartingSample", content.mClient.mPan);
            }));
    }
    return stream.str();
}
