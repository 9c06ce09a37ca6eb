#include "core/export/ExportSource.h"

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/DeviceCollection.h"
#include "core/session/ServerSession.h"
#include "core/session/Session.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>

namespace {
// The levels of one sample travel as one word.
constexpr std::size_t kMostChannels = 64;
constexpr const char* kNoSamples = "This capture holds no samples.";
} // namespace

ExportSource::ExportSource(const DataExportSettings& settings, const Session& session, const ServerSession& capture)
    : mStore(capture.GetDeviceCollection()), mTimeline(ExportTimeline::Of(capture)),
      mDigitalMultiplier(capture.GetDigitalMultiplier())
{
    if (!mStore)
        throw ExportError(kNoSamples);

    for (const Channel& channel : Channel::FilterChannelType(settings.mChannelsToExport, ChannelDataType::Digital)) {
        if (!mStore->HasBitCollection(channel))
            throw ExportError("Channel " + std::to_string(channel.mChannelIndex) + " is not part of this capture.");

        std::string label = GetChannelLabel(session, channel);
        std::ranges::replace_if(
            label, [](unsigned char letter) { return letter < ' '; }, ' ');
        const std::shared_ptr<const BitCollection> samples = mStore->GetBitCollection(channel);
        mChannels.push_back({channel.mChannelIndex, std::move(label), samples});
        mTimeline.mFirstSample = std::max(mTimeline.mFirstSample, samples->GetBeginningSample());
        mTimeline.mSampleCount = std::min(mTimeline.mSampleCount, samples->GetEndingSample());
    }

    if (mChannels.empty())
        throw ExportError("No channels selected to export");
    if (mChannels.size() > kMostChannels)
        throw ExportError("At most 64 channels can be exported at once.");
    if (mTimeline.IsEmpty())
        throw ExportError(kNoSamples);
    mSpan = mTimeline.Clamp(settings.mStartingSampleInclusive, settings.mEndingSampleInclusive);
}

std::string GetChannelLabel(const Session& session, const Channel& channel)
{
    ChannelSettings settings = session.GetChannelSettings()[channel];
    if (settings.mLabel.empty())
        settings.SetDefaults(channel.mChannelIndex);
    return settings.mLabel;
}
