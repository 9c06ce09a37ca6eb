#include "core/session/Session.h"

#include "core/annotations/Bookmark.h"
#include "core/annotations/ChannelMeasurement.h"
#include "core/annotations/CommentAnnotation.h"
#include "core/annotations/TimingMarkerAnnotation.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/TriggerSettings.h"

#include <algorithm>

namespace {

std::string Describe(const CaptureSettings& settings, std::uint32_t id)
{
    constexpr std::uint64_t kThousand = 1'000;
    constexpr std::uint64_t kMillion = 1'000'000;
    constexpr std::uint64_t kBillion = 1'000'000'000;

    const std::uint64_t rate = settings.mDigitalSampleRateHz;
    const std::uint64_t length = settings.mNumSamples;
    std::string text =
        rate < kMillion ? std::to_string(rate / kThousand) + " kHz, " : std::to_string(rate / kMillion) + " MHz, ";
    text += length < kBillion ? std::to_string(length / kMillion) + " M" : std::to_string(length / kBillion) + " B";
    return text + " Samples [" + std::to_string(id) + "]";
}

} // namespace

Session::Session(std::uint32_t id, CaptureSettings captureSettings)
    : mId(id), mCaptureSettings(std::move(captureSettings)), mName(Describe(mCaptureSettings, id)),
      mTriggerSettings(std::make_shared<TriggerSettings>())
{
}

Session::~Session()
{
    VORSK_LOG("Client Session Deleted: %u", mId);
}

void Session::SetChannelSettings(const Channel& channel, const ChannelSettings& settings)
{
    mChannelSettings.insert_or_assign(channel, settings);
}

std::string Session::GetAnalyzerClientName(std::uint32_t index) const
{
    const auto entry = mAnalyzerClientNames.find(index);
    return entry == mAnalyzerClientNames.end() ? std::string() : entry->second;
}

void Session::SetAnalyzerClientName(std::uint32_t index, const std::string& name)
{
    if (!name.empty())
        mAnalyzerClientNames[index] = name;
}

template <typename Record>
std::shared_ptr<Record> Session::AddAnnotation(AnnotationList<Record>& list, Record record)
{
    const std::size_t count = mBookmarks.size() + mComments.size() + mTimingMarkers.size() + mMeasurements.size();
    return list.emplace_back(std::make_shared<Record>(std::move(record)), static_cast<std::int32_t>(count)).first;
}

template <typename Record>
void Session::RemoveAnnotation(AnnotationList<Record>& list, const std::weak_ptr<Record>& record)
{
    std::erase_if(list, [removed = record.lock()](const auto& entry) { return entry.first == removed; });
    UpdateAnnotationNumbers();
}

void Session::UpdateAnnotationNumbers()
{
    std::vector<std::int32_t*> numbers;
    const auto collect = [&numbers](auto& list) {
        for (auto& entry : list)
            numbers.push_back(&entry.second);
    };
    collect(mBookmarks);
    collect(mComments);
    collect(mTimingMarkers);
    collect(mMeasurements);

    std::ranges::stable_sort(numbers, {}, [](const std::int32_t* number) { return *number; });
    std::int32_t next = 0;
    for (std::int32_t* number : numbers)
        *number = next++;
}

std::shared_ptr<Bookmark> Session::AddBookmark(std::int64_t leftSample, std::int64_t rightSample)
{
    return AddAnnotation(mBookmarks, Bookmark(leftSample, rightSample, "Bookmark"));
}

std::shared_ptr<CommentAnnotation> Session::AddComment(CommentType type)
{
    return AddAnnotation(mComments, CommentAnnotation(type, "Comment"));
}

std::shared_ptr<ChannelMeasurement> Session::AddMeasurement(ApiInterface* api)
{
    return AddAnnotation(mMeasurements, ChannelMeasurement(api, "Measurement"));
}

std::shared_ptr<TimingMarkerAnnotation> Session::AddTimingMarkerPair()
{
    return AddAnnotation(mTimingMarkers, TimingMarkerAnnotation());
}

void Session::RemoveBookmark(const std::weak_ptr<Bookmark>& bookmark)
{
    RemoveAnnotation(mBookmarks, bookmark);
}

void Session::RemoveComment(const std::weak_ptr<CommentAnnotation>& comment)
{
    RemoveAnnotation(mComments, comment);
}

void Session::RemoveMeasurement(const std::weak_ptr<ChannelMeasurement>& measurement)
{
    RemoveAnnotation(mMeasurements, measurement);
}

void Session::RemoveTimingMarker(const std::weak_ptr<TimingMarkerAnnotation>& markers)
{
    RemoveAnnotation(mTimingMarkers, markers);
}

void Session::SetAnnotations(AnnotationList<Bookmark> bookmarks, AnnotationList<TimingMarkerAnnotation> timingMarkers,
                             AnnotationList<ChannelMeasurement> measurements)
{
    mBookmarks = std::move(bookmarks);
    mComments.clear();
    mTimingMarkers = std::move(timingMarkers);
    mMeasurements = std::move(measurements);
    UpdateAnnotationNumbers();
}
