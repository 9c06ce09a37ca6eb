#pragma once

#include "acquisition/storage/BitCollectionSnapshot.h"

#include <vorsk/ChannelCursor.h>

#include <array>
#include <memory>

class BitCollection;
class CaptureFeed;

// A ChannelCursor over one channel of the sample store.
class StoreCursor final : public ChannelCursor {
public:
    // Waits for the run's first sample.
    StoreCursor(std::shared_ptr<const BitCollection> channel, CaptureFeed& feed);

private:
    bool ReadAhead() override;
    void ReportProgress() override;

    // Takes a snapshot that holds the sample, once there is one; false when there never will be.
    bool WaitForSample(std::uint64_t sample);

    const std::shared_ptr<const BitCollection> mChannel;
    CaptureFeed& mFeed;
    BitCollectionSnapshot mSnapshot;
    FindResults mPosition; // The run that holds the sample before mReadEnd.
    std::array<std::uint64_t, 512> mBatch;
};
