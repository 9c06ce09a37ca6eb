#pragma once

#include "acquisition/devices/demo/DemoRandom.h"
#include "acquisition/devices/demo/DemoSignal.h"

#include <cstdint>
#include <vector>

// The 16-channel model's demonstration data. The channels take turns, across buffers too, each with a little-endian
// word whose bit 15 is the earliest sample. A channel that no analyzer simulates toggles at random.
class PackedDemoSignal : public DemoSignal {
public:
    // At least one channel; an even transfer size.
    PackedDemoSignal(const std::vector<std::uint32_t>& channelIndexes, std::uint32_t rateHz,
                     std::uint32_t transferSize);

    SampleBuffer NextBuffer(Simulation& simulation) override;
    std::chrono::milliseconds GetTimeProduced() const override;

private:
    // Starts low and toggles after gaps of 2 to 32,768 samples.
    class RandomLine {
    public:
        explicit RandomLine(DemoRandom& random) : mRandom(&random), mNextEdge(DrawGap()) {}

        bool IsHigh() const { return mHigh; }
        std::uint64_t GetNextEdge() const { return mNextEdge; }
        void PassEdge()
        {
            mHigh = !mHigh;
            mNextEdge += DrawGap();
        }

    private:
        std::uint64_t DrawGap() { return mRandom->Draw() % DemoRandom::kMax + 2; }

        DemoRandom* mRandom;
        std::uint64_t mNextEdge;
        bool mHigh = false;
    };

    struct ChannelSource {
        std::uint32_t mChannelIndex;
        RandomLine mRandomLine;
    };

    template <class Line>
    void WriteWords(SampleBuffer& buffer, std::size_t position, Line& line) const;

    const std::uint32_t mRateHz;
    const std::uint32_t mTransferSize;
    DemoRandom mRandom;
    std::vector<ChannelSource> mSources;
    std::uint64_t mWordsProduced = 0;
};
