#include "acquisition/capture/Trigger.h"

#include "acquisition/capture/Capture.h"
#include "acquisition/capture/FindInChannel.h"
#include "acquisition/capture/TriggerCondition.h"
#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProcessedDataCursor.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "foundation/ThreadMustExitException.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>
#include <vector>

namespace {

// A search that keeps up reports whenever it waits. One that lags must report too, or nothing would be freed behind it.
constexpr std::uint64_t kTransitionsPerReport = 4096;

// The channels of a condition in samples that are already stored.
struct StoredSearch {
    // Nothing when one of the channels has no samples.
    static std::optional<StoredSearch> At(std::uint64_t sample, const TriggerCondition& condition,
                                          const Capture& capture)
    {
        const auto start = FindInChannel(capture, condition.GetChannel(), sample);
        if (!start)
            return std::nullopt;

        StoredSearch search{*start, {}};
        for (const auto& [channel, level] : condition.GetRequirements()) {
            const auto position = FindInChannel(capture, channel, sample);
            if (!position)
                return std::nullopt;
            search.mRequired.emplace_back(*position, level);
        }
        return search;
    }

    // Whether every required channel has its level at all the samples from first to last.
    bool LevelsHold(std::uint64_t first, std::uint64_t last)
    {
        for (auto& [position, level] : mRequired) {
            if (last < position.GetBeginningSample() || last >= position.GetEndingSample())
                return false;
            position.MoveToSample(last);
            if (position.mBit != level || position.GetRunStartSample() > first)
                return false;
        }
        return true;
    }

    // To be asked after each edge. A search that goes on from an edge still sees every pulse whole.
    bool GivesUp(std::optional<std::uint64_t>* resumeFrom)
    {
        if (!resumeFrom || ++mEdgesPassed < Trigger::kEdgesPerSlice)
            return false;
        *resumeFrom = mEdge.GetSampleNumber();
        return true;
    }

    BitCollection::transition_iterator mEdge;
    std::vector<std::pair<BitCollection::transition_iterator, int>> mRequired;
    std::uint64_t mEdgesPassed = 0;
};

} // namespace

Trigger::Trigger(const Capture& capture, std::shared_ptr<TriggerSettings> settings)
    : mCapture(capture), mTriggerSettings(std::move(settings))
{
}

Trigger::~Trigger()
{
    Stop();
}

void Trigger::SetTriggerSettings(std::shared_ptr<TriggerSettings> settings)
{
    mTriggerSettings = std::move(settings);
}

TriggerCondition Trigger::MakeCondition() const
{
    return {mTriggerSettings ? *mTriggerSettings : TriggerSettings(), mCapture.mCaptureSettings.GetDigitalChannels(),
            mCapture.mSampleRateHz};
}

bool Trigger::IsTriggerChannelSet() const
{
    return MakeCondition().IsSearchable();
}

std::uint64_t Trigger::GetAlgorithmId() const
{
    return AlgorithmIdOf(this);
}

void Trigger::Start()
{
    VORSK_CHECK(!mWorkerThread.joinable(), "Worker thread should not be running.");
    mWorkerThread = StartThread<std::thread>("Trigger", [this, condition = MakeCondition()] {
        SetThreadName("Trigger");
        try {
            WorkerThread(condition);
        } catch (const ThreadMustExitException&) {
            // Stopped in the middle of a wait.
        } catch (const std::bad_alloc&) {
            // Without its search the capture would wait for good.
            mCapture.mDeviceCollection->FailForLackOfMemory();
        }
    });
}

void Trigger::Stop()
{
    if (!mWorkerThread.joinable())
        return;
    mStopRequested = true;
    mCapture.mConditionManager->mMoreProcessedDataReadyCondition->Notify();
    mWorkerThread.join();
}

// They live only as long as the search, since each holds on to the samples that it last saw.
struct Trigger::Cursors {
    ProcessedDataCursor mEdges;
    std::vector<std::pair<ProcessedDataCursor, int>> mRequired; // each with its level
};

// Waits for the trigger channel's first sample.
Trigger::Cursors Trigger::InitTrigger(const TriggerCondition& condition) const
{
    const auto follow = [this](const Channel& channel) {
        ProcessedDataCursor cursor;
        cursor.Bind(mCapture.mDeviceCollection->GetBitCollection(channel), mCapture.mConditionManager.get(),
                    mCapture.mProgressManager.get(), GetAlgorithmId(), &mStopRequested);
        return cursor;
    };

    Cursors cursors{follow(condition.GetChannel()), {}};
    cursors.mEdges.MoveToSample(0, false);
    for (const auto& [channel, level] : condition.GetRequirements())
        cursors.mRequired.emplace_back(follow(channel), level);
    return cursors;
}

// The cursors count stored samples, of which each spans `multiplier` samples of the capture.
void Trigger::WorkerThread(const TriggerCondition& condition)
{
    ProgressManager& progress = *mCapture.mProgressManager;
    const std::uint64_t multiplier = mCapture.GetDigitalMultiplier();
    Cursors cursors = InitTrigger(condition);
    ProcessedDataCursor& edges = cursors.mEdges;

    // The start of a long pulse may have been freed by the time it ends, so a required channel is never read there:
    // its run at the end of the pulse tells since when it has had its level.
    const auto levelsHold = [&](std::uint64_t first, std::uint64_t last) {
        return std::ranges::all_of(cursors.mRequired, [&](auto& requirement) {
            auto& [cursor, level] = requirement;
            cursor.MoveToSample(last, false);
            return cursor.GetBit() == level && cursor.GetRunStartSample() <= first;
        });
    };

    std::uint64_t previous = 0;
    for (std::uint64_t count = 1; !mStopRequested; ++count) {
        edges.MoveRightUntilBitChanges(true, true);
        const std::uint64_t edge = edges.GetCurrentSample();
        if (edges.GetBit() == condition.GetLevelAfter() && condition.AcceptsWidth((edge - previous) * multiplier) &&
            levelsHold(condition.IsPulse() ? previous : edge, edge)) {
            progress.ReportTriggerFound(GetAlgorithmId(), edge * multiplier);
            return;
        }
        if (count % kTransitionsPerReport == 0)
            progress.ReportAlgorithmProgress(GetAlgorithmId(), edge);
        previous = edge;
    }
}

bool Trigger::GetNextEvent(std::uint64_t from, std::uint64_t& event, std::optional<std::uint64_t>* resumeFrom) const
{
    const TriggerCondition condition = MakeCondition();
    std::optional<StoredSearch> search = StoredSearch::At(from, condition, mCapture);
    if (!search)
        return false;

    auto& position = search->mEdge;
    for (std::uint64_t previous = position.GetSampleNumber(); !(++position).IsAtEnd();) {
        const std::uint64_t edge = position.GetSampleNumber();
        if (position.mBit == condition.GetLevelAfter() && condition.AcceptsWidth(edge - previous) &&
            search->LevelsHold(condition.IsPulse() ? previous : edge, edge)) {
            event = edge;
            return true;
        }
        previous = edge;
        if (search->GivesUp(resumeFrom))
            break;
    }
    return false;
}

bool Trigger::GetPreviousEvent(std::uint64_t from, std::uint64_t& event, std::optional<std::uint64_t>* resumeFrom) const
{
    const TriggerCondition condition = MakeCondition();
    std::optional<StoredSearch> search = StoredSearch::At(from, condition, mCapture);
    if (!search)
        return false;

    auto& position = search->mEdge;
    for (std::uint64_t later = position.GetSampleNumber(); !(--position).IsAtBeginning();) {
        const std::uint64_t beforeEdge = position.GetSampleNumber();
        if (position.mBit == condition.GetLevelBefore() && condition.AcceptsWidth(later - beforeEdge) &&
            search->LevelsHold(beforeEdge, condition.IsPulse() ? later : beforeEdge)) {
            event = beforeEdge;
            return true;
        }
        later = beforeEdge;
        if (search->GivesUp(resumeFrom))
            break;
    }
    return false;
}
