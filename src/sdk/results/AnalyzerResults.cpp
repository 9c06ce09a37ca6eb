#include <vorsk/AnalyzerResults.h>

#include "foundation/ThreadMustExitException.h"
#include "sdk/PluginGuard.h"
#include "sdk/results/FrameOutline.h"
#include "sdk/results/ResultsExport.h"
#include "sdk/results/Timeline.h"
#include "sdk/run/RunStatus.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// A decoder leaves a marker on every bit, so the size of one decides how long a capture fits in memory.
struct Marker {
    std::uint64_t mSample : 56;
    std::uint64_t mType : 8;
};

std::uint64_t SampleOfMarker(const Marker& marker)
{
    return marker.mSample;
}

std::uint64_t LastSampleOf(const Frame& frame)
{
    return frame.mLastSample;
}

using MarkerTimeline = Timeline<Marker, SampleOfMarker>;

std::uint64_t NotBelowZero(std::int64_t sample)
{
    return static_cast<std::uint64_t>(std::max<std::int64_t>(sample, 0));
}

[[noreturn, gnu::cold]] void Unwind()
{
    throw ThreadMustExitException();
}

std::vector<std::string>& BubbleTextsOfThisThread()
{
    thread_local std::vector<std::string> texts;
    return texts;
}

} // namespace

struct AnalyzerResults::State {
    const MarkerTimeline& MarkersOf(const Channel& channel) const
    {
        static const MarkerTimeline none;
        const auto markers = mMarkers.find(channel.mChannelIndex);
        return markers == mMarkers.end() ? none : markers->second;
    }

    // As a cursor does, so that a decode that swallows its stop and goes on adding holds no more than it had. Relaxed,
    // as the cursors' look is: the stop only has to be seen soon, and adding stays cheap.
    void UnwindIfStopped() const
    {
        if (mStopRequested->load(std::memory_order_relaxed)) [[unlikely]]
            Unwind();
    }

    void Attach(std::shared_ptr<const RunStatus> run)
    {
        mRun = std::move(run);
        mStopRequested = &mRun->StopRequested();
    }

    // Both by channel index. Only the timelines change after construction.
    std::map<std::uint32_t, Channel> mBubbleChannels;
    std::map<std::uint32_t, MarkerTimeline> mMarkers;
    Timeline<Frame, LastSampleOf> mFrames;
    FrameOutline mOutline;

    std::shared_ptr<const RunStatus> mRun = std::make_shared<RunStatus>();
    const std::atomic<bool>* mStopRequested = &mRun->StopRequested(); // The run's own, which it keeps alive.
    ResultsExport mExport;
};

AnalyzerResults::AnalyzerResults(const std::vector<Channel>& bubbleChannels, const std::vector<Channel>& markerChannels)
    : mState(std::make_unique<State>())
{
    for (const Channel& channel : bubbleChannels) {
        if (channel != Channel())
            mState->mBubbleChannels.emplace(channel.mChannelIndex, channel);
    }
    for (const Channel& channel : markerChannels) {
        if (channel != Channel())
            mState->mMarkers.try_emplace(channel.mChannelIndex);
    }
}

AnalyzerResults::~AnalyzerResults() = default;

void AnalyzerResults::Attach(std::shared_ptr<const RunStatus> run)
{
    mState->Attach(std::move(run));
}

// ---- Frames

void AnalyzerResults::AddFrame(const Frame& frame)
{
    mState->UnwindIfStopped();
    if (frame.mLastSample < frame.mFirstSample)
        throw std::invalid_argument("A frame ends before it begins.");
    const Frame* previous = mState->mFrames.Last();
    if (previous && (frame.mFirstSample < previous->mFirstSample || frame.mLastSample < previous->mLastSample))
        throw std::invalid_argument("A frame lies before the previous one.");
    mState->mFrames.Append(frame);

    constexpr std::uint64_t kBlock = FrameOutline::kBlockFrames;
    if (const std::uint64_t count = GetNumFrames(); count % kBlock == 0)
        mState->mOutline.AddBlock(
            std::span<const Frame, kBlock>(&mState->mFrames.TakeSnapshot()[count - kBlock], kBlock));
}

std::uint64_t AnalyzerResults::GetNumFrames() const
{
    return mState->mFrames.Count();
}

Frame AnalyzerResults::GetFrame(std::uint64_t index) const
{
    return mState->mFrames.At(index);
}

bool AnalyzerResults::GetFramesInRange(std::int64_t start, std::int64_t end, std::uint64_t& first,
                                       std::uint64_t& second) const
{
    first = second = 0;
    if (NotBelowZero(end) <= NotBelowZero(start))
        return false;

    if (const auto range = mState->mOutline.FindRange(NotBelowZero(start), NotBelowZero(end))) {
        first = range->mFirst;
        second = range->mSecond;
        return first < second;
    }

    const auto frames = mState->mFrames.TakeSnapshot();
    const auto found = frames.FirstFrom({NotBelowZero(start), NotBelowZero(end)});
    first = found[0];
    second = found[1];
    // The search goes by the frames' ends, so it stops short of those that reach across the end of the range.
    while (second < frames.Count() && frames[second].mFirstSample < NotBelowZero(end))
        ++second;
    return first < second;
}

// ---- Markers

void AnalyzerResults::AddMarker(const Channel& channel, std::uint64_t sample, MarkerType type)
{
    mState->UnwindIfStopped();
    const auto markers = mState->mMarkers.find(channel.mChannelIndex);
    if (markers == mState->mMarkers.end())
        throw std::invalid_argument("A marker lies on a channel that is not a marker channel.");
    if (const Marker* previous = markers->second.Last(); previous && sample < previous->mSample)
        throw std::invalid_argument("A marker lies before the previous one.");
    markers->second.Append({sample, static_cast<std::uint8_t>(type)});
}

bool AnalyzerResults::DoMarkersAppearOnChannel(const Channel& channel) const
{
    return mState->mMarkers.contains(channel.mChannelIndex);
}

std::uint64_t AnalyzerResults::GetNumMarkers(const Channel& channel) const
{
    return mState->MarkersOf(channel).Count();
}

void AnalyzerResults::GetMarker(const Channel& channel, std::uint64_t index, MarkerType& type,
                                std::uint64_t& sample) const
{
    const Marker marker = mState->MarkersOf(channel).At(index);
    type = static_cast<MarkerType>(marker.mType);
    sample = marker.mSample;
}

bool AnalyzerResults::GetMarkersInRange(const Channel& channel, std::int64_t start, std::int64_t end,
                                        std::uint64_t& first, std::uint64_t& second) const
{
    const auto found = mState->MarkersOf(channel).TakeSnapshot().FirstFrom({NotBelowZero(start), NotBelowZero(end)});
    first = found[0];
    second = std::max(first, found[1]);
    return first < second;
}

// ---- Texts

bool AnalyzerResults::DoBubblesAppearOnChannel(const Channel& channel) const
{
    return mState->mBubbleChannels.contains(channel.mChannelIndex);
}

void AnalyzerResults::MakeBubbleText(std::uint64_t frameIndex, const Channel& channel, DisplayBase base) const
{
    std::vector<std::string>& texts = BubbleTextsOfThisThread();
    texts.clear();
    // The plug-in is given the channel as it knows it, whatever device the caller's belongs to.
    const auto own = mState->mBubbleChannels.find(channel.mChannelIndex);
    if (own != mState->mBubbleChannels.end() && frameIndex < GetNumFrames())
        GuardPluginCall([this] { return mState->mRun->GetPlugin(); },
                        [&] { texts = BubbleTexts(GetFrame(frameIndex), own->second, base); });
}

const std::vector<std::string>& AnalyzerResults::GetResultStrings() const
{
    return BubbleTextsOfThisThread();
}

std::string AnalyzerResults::BuildSearchData(std::uint64_t frameIndex, DisplayBase base, std::uint32_t channelOrdinal,
                                             const char* prefix) const
{
    std::string text = prefix;
    if (channelOrdinal < mState->mBubbleChannels.size() && frameIndex < GetNumFrames()) {
        const Channel& channel = std::next(mState->mBubbleChannels.begin(), channelOrdinal)->second;
        GuardPluginCall([this] { return mState->mRun->GetPlugin(); },
                        [&] { text += SearchText(GetFrame(frameIndex), channel, base); });
    }
    return text;
}

std::string AnalyzerResults::SearchText(const Frame& frame, const Channel& channel, DisplayBase base) const
{
    std::vector<std::string> texts = BubbleTexts(frame, channel, base);
    return texts.empty() ? std::string() : std::move(texts.back());
}

// ---- Export

void AnalyzerResults::StartExportThread(const std::string& path, DisplayBase base, std::uint32_t optionId)
{
    mState->mExport.Start({.mResults = *this,
                           .mRun = mState->mRun,
                           .mRunHadEnded = mState->mRun->HasEnded(),
                           .mPath = path,
                           .mBase = base,
                           .mOptionId = optionId,
                           .mWriteContent = [this](ExportJob& job) { Export(job); }});
}

double AnalyzerResults::GetProgress() const
{
    return mState->mExport.GetProgress();
}

void AnalyzerResults::CancelExport(ExportWriteWait writeWait)
{
    mState->mExport.Cancel(writeWait);
}

bool AnalyzerResults::IsExportLeftBehind() const
{
    return mState->mExport.IsLeftBehind();
}

bool AnalyzerResults::IsExportStopping() const
{
    return mState->mExport.IsStopping();
}

bool AnalyzerResults::IsExportRunning() const
{
    return mState->mExport.IsRunning();
}

AnalyzerExportState AnalyzerResults::GetExportState() const
{
    return mState->mExport.GetState();
}

std::string AnalyzerResults::GetExportError() const
{
    return mState->mExport.GetError();
}
