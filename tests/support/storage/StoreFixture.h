#pragma once

#include "acquisition/storage/BitCollection.h"
#include "acquisition/storage/ConditionManagerImplementation.h"
#include "acquisition/storage/DeviceCollection.h"
#include "acquisition/storage/ProgressManagerImplementation.h"
#include "foundation/DeviceId.h"
#include "foundation/PackingType.h"

#include <vorsk/Channel.h>

#include <cstdint>
#include <memory>
#include <vector>

// Builds stores straight from edges, so the cost follows the number of edges and not the number of samples.

// One channel: its level at sample 0, and the first sample of every later run (ascending, above 0).
struct Signal {
    int mInitialLevel = 0;
    std::vector<std::uint64_t> mEdges;

    int LevelAt(std::uint64_t sample) const;
};

// Edges at first, first + spacing, ...
Signal PeriodicSignal(std::uint64_t first, std::uint64_t spacing, std::uint64_t edgeCount, int initialLevel = 0);
// Runs of shortest to longest samples, as many as start below the sample count. The same for the same seed.
Signal RandomSignal(std::uint64_t seed, std::uint64_t shortest, std::uint64_t longest, std::uint64_t sampleCount);

// The samples [beginning, sampleCount) of a signal, in stored units; the front is freed as it is before a trigger.
// Edges at or beyond the sample count are left out.
std::shared_ptr<BitCollection> MakeBitCollection(const Signal& signal, std::uint64_t sampleCount,
                                                 std::uint64_t beginning = 0, std::uint32_t multiplier = 1);

// The level at the collection's beginning and the edges after it, in reported units.
Signal ReadSignal(const BitCollection& collection);

// The raw bytes that a device would send. PackingType::WordPerChannel needs a multiple of 16 samples.
std::vector<std::uint8_t> PackSamples(const std::vector<Signal>& channelSignals, std::uint64_t sampleCount,
                                      PackingType packingType);

struct StoreOptions {
    std::uint32_t mSampleRateHz = 1'000'000;
    DeviceId mDeviceId{1, DeviceType::Vorsk};
    // The channel index of each signal; 0, 1, 2, ... if empty.
    std::vector<std::uint32_t> mChannelIndexes = {};
    // Everything before the first sample has been freed. The trigger is at the first sample or later.
    std::uint64_t mFirstSample = 0;
    std::uint64_t mTriggerSample = 0;
};

// A store with its managers, which can be moved into a session.
struct TestStore {
    std::unique_ptr<ConditionManagerImplementation> mConditionManager;
    std::unique_ptr<ProgressManagerImplementation> mProgressManager;
    std::shared_ptr<DeviceCollection> mDeviceCollection;
    std::vector<Channel> mChannels;
    DeviceId mDeviceId;

    std::shared_ptr<BitCollection> GetBitCollection(std::size_t position) const;
};

// A capture that has ended: triggered, its target at the sample count, all processed, every condition notified.
TestStore MakeFinishedStore(const std::vector<Signal>& channelSignals, std::uint64_t sampleCount,
                            const StoreOptions& options = {});

// A capture that is about to start, with its worker running. Register any algorithms, call SetCaptureSampleCounts,
// then feed it. The first and trigger samples of the options are not used.
TestStore MakeLiveStore(std::size_t channelCount, PackingType packingType, const StoreOptions& options = {});
// Waits until the worker has encoded that many samples; false if the capture fails or a generous limit passes.
bool WaitUntilProcessed(const TestStore& store, std::uint64_t sampleCount);
