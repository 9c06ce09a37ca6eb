#pragma once

#include "acquisition/storage/BitCollection.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <optional>

class Capture;

// An iterator at the channel's readable sample that is nearest to the given one. Nothing when the capture lacks the
// channel, or has no sample of it yet.
std::optional<BitCollection::transition_iterator> FindInChannel(const Capture& capture, const Channel& channel,
                                                                std::uint64_t sample);
