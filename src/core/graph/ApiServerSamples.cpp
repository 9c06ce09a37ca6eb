// The operations that read the samples of the active capture.

#include "core/ApiServer.h"

#include "acquisition/capture/FindInChannel.h"
#include "acquisition/capture/Trigger.h"
#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "core/graph/GraphColumns.h"
#include "core/session/ServerSession.h"
#include "foundation/VorskDebug.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace {

std::optional<BitCollection::transition_iterator> FindNearest(const ServerSession& session, const Channel& channel,
                                                              std::uint64_t sample)
{
    VORSK_CHECK(channel.mDataType == ChannelDataType::Digital, "");
    return FindInChannel(session, channel, sample);
}

template <typename Entry>
void EnsureRoom(std::vector<Entry>& list, std::uint32_t width)
{
    if (list.size() < width)
        list.resize(width);
}

} // namespace

std::uint64_t ApiServer::GetStartingSample()
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    return session->mDeviceCollection ? session->mProgressManager->GetStartingSample() : 0;
}

std::uint64_t ApiServer::GetTriggerSample()
{
    return ActiveSession()->mProgressManager->GetTriggerSample();
}

std::uint64_t ApiServer::GetEndingSample()
{
    return ActiveSession()->mProgressManager->GetTargetSample();
}

std::uint64_t ApiServer::GetDataSourceNewestSample()
{
    return ActiveSession()->GetOverallProgress().mSamplesProcessed;
}

std::uint64_t ApiServer::GetDataSourceSamplesCollected()
{
    return ActiveSession()->GetOverallProgress().mSamplesCollected;
}

std::uint32_t ApiServer::GetSampleRate()
{
    return ActiveSession()->mSampleRateHz;
}

std::uint64_t ApiServer::GetBitStatesAtSample(std::uint64_t sample, bool& valid)
{
    const std::shared_ptr<ServerSession> session = ActiveSession();
    const std::vector<Channel> channels = session->mCaptureSettings.GetDigitalChannels();
    const std::size_t count = std::min<std::size_t>(channels.size(), std::numeric_limits<std::uint64_t>::digits);
    std::uint64_t states = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const auto position = FindNearest(*session, channels[i], sample);
        if (!position || sample < position->GetBeginningSample() || sample >= position->GetEndingSample()) {
            valid = false;
            return 0;
        }
        states |= static_cast<std::uint64_t>(position->mBit) << i;
    }
    valid = true;
    return states;
}

void ApiServer::FindNextLeftBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge, bool& found,
                                    std::uint32_t& bitState)
{
    edge = GetStartingSample();
    found = false;
    bitState = 0;
    if (const auto position = FindNearest(*ActiveSession(), channel, sample)) {
        const std::uint64_t firstSample = std::max(edge, position->GetBeginningSample());
        found = position->GetRunStartSample() > firstSample;
        edge = found ? position->GetRunStartSample() : firstSample;
        bitState = static_cast<std::uint32_t>(position->mBit);
    }
}

void ApiServer::FindNextRightBitEdge(std::uint64_t sample, const Channel& channel, std::uint64_t& edge, bool& found)
{
    const auto position = FindNearest(*ActiveSession(), channel, sample);
    edge = position ? position->GetRunEndSample() : 0;
    found = position && !position->IsInLastRun();
}

bool ApiServer::GetNextTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                                    std::optional<std::uint64_t>* resumeFrom)
{
    return ActiveSession()->GetTrigger()->GetNextEvent(sample, event, resumeFrom);
}

bool ApiServer::GetPreviousTriggerEvent(std::uint64_t sample, std::uint64_t& event,
                                        std::optional<std::uint64_t>* resumeFrom)
{
    return ActiveSession()->GetTrigger()->GetPreviousEvent(sample, event, resumeFrom);
}

void ApiServer::GetGraphDisplay(std::uint32_t width, Brelix::FixedPoint pan, Brelix::FixedPoint zoom,
                                const Channel& channel, std::vector<GraphRun>& lowRuns, std::vector<GraphRun>& highRuns,
                                std::vector<std::int32_t>& transitionColumns, std::uint32_t& lowCount,
                                std::uint32_t& highCount, std::uint32_t& transitionCount)
{
    EnsureRoom(lowRuns, width);
    EnsureRoom(highRuns, width);
    EnsureRoom(transitionColumns, width);

    GraphCounts counts;
    const auto leftSample = static_cast<std::uint64_t>(std::max<std::int64_t>(pan.WholePart() - 1, 0));
    if (const auto position = FindNearest(*ActiveSession(), channel, leftSample)) {
        counts =
            FillGraphColumns(*position, GetStartingSample(), {width, pan, zoom}, lowRuns, highRuns, transitionColumns);
    }
    lowCount = counts.mLowRuns;
    highCount = counts.mHighRuns;
    transitionCount = counts.mTransitions;
}

void ApiServer::GetSnapSample(std::uint64_t /*sample*/, const Channel& /*channel*/)
{
    VORSK_FATAL("not implemented yet");
}
