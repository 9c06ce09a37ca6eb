#pragma once

#include "acquisition/capture/CaptureSettings.h"
#include "foundation/FixedPoint.h"
#include "foundation/settings/ChannelSettings.h"
#include "foundation/settings/MetaDataPanelSettings.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class ApiInterface;
class Bookmark;
class ChannelMeasurement;
class CommentAnnotation;
class TimingMarkerAnnotation;
class TriggerSettings;
enum class CommentType : int;

// Annotations of one kind, each with its place in the sequence of all annotations of the session.
template <typename Record>
using AnnotationList = std::vector<std::pair<std::shared_ptr<Record>, std::int32_t>>;

// The views' half of a capture: all that the user sees and arranges about it. The samples and the analyzers are in
// the ServerSession with the same id. GUI thread only.
class Session {
public:
    static constexpr std::int32_t kNoSelectedAnalyzer = -1;
    static constexpr std::uint64_t kNoSelectedFrame = std::numeric_limits<std::uint64_t>::max();

    Session(std::uint32_t id, CaptureSettings captureSettings);
    ~Session();

    std::uint32_t GetSessionId() const { return mId; }
    // The text of the tab; at first a description of the capture.
    std::string GetSessionName() const { return mName; }
    void SetSessionName(std::string name) { mName = std::move(name); }
    // Empty unless the capture came from a file.
    std::string GetSessionPath() const { return mPath; }
    void SetSessionPath(std::string path) { mPath = std::move(path); }

    CaptureSettings GetCaptureSettings() const { return mCaptureSettings; }
    DeviceId GetDeviceId() const { return mCaptureSettings.mDeviceId; }
    std::vector<Channel> GetChannels() const { return mCaptureSettings.mChannels; }
    std::uint32_t GetDigitalSampleRate() const { return mCaptureSettings.mDigitalSampleRateHz; }

    // The object itself: a change made through it changes the session.
    std::shared_ptr<TriggerSettings> GetTriggerSettings() const { return mTriggerSettings; }
    void SetTriggerSettings(std::shared_ptr<TriggerSettings> settings) { mTriggerSettings = std::move(settings); }

    std::map<Channel, ChannelSettings> GetChannelSettings() const { return mChannelSettings; }
    void SetAllChannelSettings(std::map<Channel, ChannelSettings> settings) { mChannelSettings = std::move(settings); }
    void SetChannelSettings(const Channel& channel, const ChannelSettings& settings);

    MetaDataPanelSettings GetMetaDataPanelSettings() const { return mMetaDataPanelSettings; }
    void SetMetaDataPanelSettings(const MetaDataPanelSettings& settings) { mMetaDataPanelSettings = settings; }
    bool GetMinimizeChannelLabels() const { return mMinimizeChannelLabels; }
    void SetMinimizeChannelLabels(bool minimize) { mMinimizeChannelLabels = minimize; }
    bool GetHideFinders() const { return mHideFinders; }
    void SetHideFinders(bool hide) { mHideFinders = hide; }

    // The zoom is 0 until the session has been shown.
    Brelix::FixedPoint GetZoom() const { return mZoom; }
    void SetZoom(Brelix::FixedPoint zoom) { mZoom = zoom; }
    Brelix::FixedPoint GetPan() const { return mPan; }
    void SetPan(Brelix::FixedPoint pan) { mPan = pan; }
    bool HasViewHeight() const { return mViewHeight != kNoViewHeight; }
    std::int32_t GetViewHeight() const { return mViewHeight; }
    void SetViewHeight(std::int32_t height) { mViewHeight = height; }

    // The name that the user gave an analyzer; empty when there is none. Setting an empty name is ignored.
    std::string GetAnalyzerClientName(std::uint32_t index) const;
    void SetAnalyzerClientName(std::uint32_t index, const std::string& name);

    // The numbers of all annotations together are always 0 to count - 1, in the order in which they were made.
    std::shared_ptr<Bookmark> AddBookmark(std::int64_t leftSample, std::int64_t rightSample);
    std::shared_ptr<CommentAnnotation> AddComment(CommentType type);
    std::shared_ptr<ChannelMeasurement> AddMeasurement(ApiInterface* api);
    std::shared_ptr<TimingMarkerAnnotation> AddTimingMarkerPair();
    // A record that the session does not hold changes nothing.
    void RemoveBookmark(const std::weak_ptr<Bookmark>& bookmark);
    void RemoveComment(const std::weak_ptr<CommentAnnotation>& comment);
    void RemoveMeasurement(const std::weak_ptr<ChannelMeasurement>& measurement);
    void RemoveTimingMarker(const std::weak_ptr<TimingMarkerAnnotation>& markers);
    AnnotationList<Bookmark> GetBookmarks() const { return mBookmarks; }
    AnnotationList<CommentAnnotation> GetComments() const { return mComments; }
    AnnotationList<ChannelMeasurement> GetMeasurements() const { return mMeasurements; }
    AnnotationList<TimingMarkerAnnotation> GetTimingMarkers() const { return mTimingMarkers; }
    // Replaces all annotations with those of a file. They keep their order; gaps in their numbers are closed.
    void SetAnnotations(AnnotationList<Bookmark> bookmarks, AnnotationList<TimingMarkerAnnotation> timingMarkers,
                        AnnotationList<ChannelMeasurement> measurements);

    // What the protocol search restores when the session is shown again.
    std::string GetAnalyzerSearchText() const { return mSearchText; }
    void SetAnalyzerSearchText(std::string text) { mSearchText = std::move(text); }
    std::int32_t GetAnalyzerSearchFirstLine() const { return mSearchFirstLine; }
    void SetAnalyzerSearchFirstLine(std::int32_t line) { mSearchFirstLine = line; }
    std::int32_t GetAnalyzerSearchCount() const { return mSearchCount; }
    void SetAnalyzerSearchCount(std::int32_t count) { mSearchCount = count; }
    std::vector<std::uint32_t> GetAnalyzerSearchAnalyzers() const { return mSearchAnalyzers; }
    void SetAnalyzerSearchAnalyzers(std::vector<std::uint32_t> indexes) { mSearchAnalyzers = std::move(indexes); }
    std::uint64_t GetAnalyzerSearchSelectedFrame() const { return mSelectedFrame; }
    void SetAnalyzerSearchSelectedFrame(std::uint64_t frame) { mSelectedFrame = frame; }
    std::int32_t GetAnalyzerSearchSelectedAnalyzer() const { return mSelectedAnalyzer; }
    void SetAnalyzerSearchSelectedAnalyzer(std::int32_t index) { mSelectedAnalyzer = index; }

private:
    static constexpr std::int32_t kNoViewHeight = -1;

    template <typename Record>
    std::shared_ptr<Record> AddAnnotation(AnnotationList<Record>& list, Record record);
    template <typename Record>
    void RemoveAnnotation(AnnotationList<Record>& list, const std::weak_ptr<Record>& record);
    // Renumbers the annotations from 0, in the order of their present numbers.
    void UpdateAnnotationNumbers();

    std::uint32_t mId;
    CaptureSettings mCaptureSettings;
    std::string mName;
    std::string mPath;
    std::shared_ptr<TriggerSettings> mTriggerSettings;
    std::map<Channel, ChannelSettings> mChannelSettings;
    MetaDataPanelSettings mMetaDataPanelSettings;
    bool mMinimizeChannelLabels = false;
    bool mHideFinders = false;
    Brelix::FixedPoint mZoom;
    Brelix::FixedPoint mPan;
    std::int32_t mViewHeight = kNoViewHeight;
    std::map<std::uint32_t, std::string> mAnalyzerClientNames;

    AnnotationList<Bookmark> mBookmarks;
    AnnotationList<CommentAnnotation> mComments;
    AnnotationList<TimingMarkerAnnotation> mTimingMarkers;
    AnnotationList<ChannelMeasurement> mMeasurements;

    std::string mSearchText;
    std::int32_t mSearchFirstLine = 0;
    std::int32_t mSearchCount = 0;
    std::vector<std::uint32_t> mSearchAnalyzers;
    std::uint64_t mSelectedFrame = kNoSelectedFrame;
    std::int32_t mSelectedAnalyzer = kNoSelectedAnalyzer;
};
