#include "acquisition/storage/RunWriter.h"
#include "acquisition/storage/SampleEncoder.h"
#include "acquisition/storage/StoreRecords.h"
#include "support/Goals.h"
#include "support/storage/StoreFixture.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>

namespace {

struct Link {
    std::string mName;
    PackingType mPackingType;
    std::uint32_t mChannelCount;
    double mMegabytesPerSecond;
};

const Link kLinks[] = {{"8 channels", PackingType::BytePerSample, 8, 24.0},
                       {"16 channels", PackingType::WordPerChannel, 16, 37.5}};

std::vector<std::uint8_t> MakeStream(const Link& link, std::size_t byteCount, std::uint64_t shortestRun,
                                     std::uint64_t longestRun)
{
    const std::uint64_t sampleCount = byteCount * 8 / link.mChannelCount;
    std::vector<Signal> channels;
    for (std::uint32_t channel = 0; channel < link.mChannelCount; ++channel)
        channels.push_back(RandomSignal(channel, shortestRun, longestRun, sampleCount));
    return PackSamples(channels, sampleCount, link.mPackingType);
}

// All that a device's worker does with a stream, on this thread.
double EncodeSeconds(const Link& link, std::span<const std::uint8_t> stream)
{
    constexpr std::size_t kBufferBytes = 128 << 10;
    return BestSeconds([&] {
        std::vector<std::shared_ptr<BitCollection>> collections;
        std::vector<SampleEncoder::Output> outputs;
        for (std::uint32_t channel = 0; channel < link.mChannelCount; ++channel)
            outputs.push_back({channel, &collections.emplace_back(MakeBitCollection({}, 0))->GetWriter()});
        const auto encoder = SampleEncoder::Create(link.mPackingType, outputs);
        for (std::size_t done = 0; done < stream.size(); done += kBufferBytes) {
            encoder->Encode(stream.subspan(done, kBufferBytes));
            for (const auto& collection : collections)
                collection->Commit();
        }
    });
}

double LinkRates(const Link& link, const std::vector<std::uint8_t>& stream)
{
    return static_cast<double>(stream.size()) / 1e6 / EncodeSeconds(link, stream) / link.mMegabytesPerSecond;
}

std::shared_ptr<BitCollection> MakeChannel(std::uint64_t edgeCount, std::uint64_t longestRun)
{
    const std::uint64_t sampleCount = edgeCount * (1 + longestRun) / 2;
    return MakeBitCollection(RandomSignal(1, 1, longestRun, sampleCount), sampleCount);
}

// One Find for each column of a wide view of the whole channel, which moves on by `pan` columns between repaints.
double FindSeconds(const BitCollection& channel, double pan)
{
    constexpr std::uint64_t kColumns = 2'000, kRepaints = 50;
    const std::uint64_t spacing = channel.GetEndingSample() / (kColumns + 1);
    const double seconds = BestSeconds([&] {
        for (std::uint64_t repaint = 0; repaint < kRepaints; ++repaint) {
            const auto first = static_cast<std::uint64_t>(pan * static_cast<double>(repaint * spacing)) % spacing;
            for (std::uint64_t column = 0; column < kColumns; ++column)
                benchmark::DoNotOptimize(channel.Find(first + column * spacing).mBit);
        }
    });
    return seconds / (kColumns * kRepaints);
}

} // namespace

// First, while the heap holds no freed memory that the store could take over unnoticed.
VORSK_BENCHMARK(EmptyStore)
{
    const double before = ResidentMegabytes();
    const TestStore store = MakeLiveStore(16, PackingType::WordPerChannel);
    ReportAtMost("empty 16-channel store", ResidentMegabytes() - before, 5.0, "MB");
}

VORSK_BENCHMARK(SparseEncoding)
{
    for (const Link& link : kLinks) {
        const auto stream = MakeStream(link, 64 << 20, 1'000, 5'000);
        std::vector<std::uint8_t> copy(stream.size());
        const double copySeconds = BestSeconds([&] {
            std::memcpy(copy.data(), stream.data(), stream.size());
            benchmark::DoNotOptimize(copy.data());
        });
        ReportAtLeast(link.mName + ", edges thousands apart, against memcpy", copySeconds / EncodeSeconds(link, stream),
                      0.1, "x");
    }
}

VORSK_BENCHMARK(DenseEncoding)
{
    for (const Link& link : kLinks) {
        ReportAtLeast(link.mName + ", runs of 1 to 16, against the link",
                      LinkRates(link, MakeStream(link, 16 << 20, 1, 16)), 2.0, "x");
        ReportFigure(link.mName + ", toggling at every sample, against the link",
                     LinkRates(link, MakeStream(link, 2 << 20, 1, 1)), "x");
    }
}

VORSK_BENCHMARK(Finding)
{
    const auto small = MakeChannel(100'000, 100);
    const auto large = MakeChannel(10'000'000, 100);
    ReportAtMost("Find, 10^7 edges against 10^5", FindSeconds(*large, 0) / FindSeconds(*small, 0), 3.0, "x");
    ReportAtMost("Find while panning, 10^7 edges against 10^5", FindSeconds(*large, 0.37) / FindSeconds(*small, 0.37),
                 3.0, "x");
    ReportFigure("Find while panning, 10^7 edges", FindSeconds(*large, 0.37) * 1e9, "ns");
}

VORSK_BENCHMARK(Walking)
{
    constexpr std::uint64_t kEdges = 10'000'000;
    for (const auto& [name, longestRun] : {std::pair{"runs of one width", 100}, {"runs of mixed widths", 254}}) {
        const auto channel = MakeChannel(kEdges, longestRun);
        const double stepSeconds = BestSeconds([&] {
            std::uint64_t sum = 0;
            for (auto it = channel->Find(0); !it.IsAtEnd(); ++it)
                sum += it.GetSampleNumber();
            benchmark::DoNotOptimize(sum);
        });
        ReportFigure(std::string("one step, ") + name, stepSeconds / kEdges * 1e9, "ns");

        const double checkSeconds = BestSeconds([&] { const BitCollection loaded(channel->GetRecord()); });
        ReportFigure(std::string("checking a loaded channel, ") + name,
                     static_cast<double>(channel->GetMemoryUsedBytes()) / 1e6 / checkSeconds, "MB/s");
    }
}
