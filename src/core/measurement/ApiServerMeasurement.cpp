// The operation through which measurements read the samples of the active capture.

#include "acquisition/capture/FindInChannel.h"
#include "core/ApiServer.h"
#include "core/measurement/RangeMeter.h"
#include "core/session/ServerSession.h"

RangeMeter* ApiServer::GetRangeMeter(const Channel& channel)
{
    const std::shared_ptr<ServerSession> session = FindSession(mActiveSessionId);
    if (!session || channel.mDataType != ChannelDataType::Digital)
        return nullptr;
    const auto position = FindInChannel(*session, channel, 0);
    if (!position)
        return nullptr;

    std::shared_ptr<RangeMeter>& meter = session->mRangeMeters[channel];
    if (!meter || !meter->Covers(*position))
        meter = std::make_shared<RangeMeter>(*position);
    return meter.get();
}
