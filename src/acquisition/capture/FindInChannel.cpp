#include "acquisition/capture/FindInChannel.h"

#include "acquisition/capture/Capture.h"
#include "acquisition/storage/DeviceCollection.h"

std::optional<BitCollection::transition_iterator> FindInChannel(const Capture& capture, const Channel& channel,
                                                                std::uint64_t sample)
{
    if (!capture.mDeviceCollection || !capture.mDeviceCollection->HasBitCollection(channel))
        return std::nullopt;
    const std::shared_ptr<BitCollection> bits = capture.mDeviceCollection->GetBitCollection(channel);
    if (bits->GetEndingSample() == 0)
        return std::nullopt;
    return bits->FindNearest(sample);
}
