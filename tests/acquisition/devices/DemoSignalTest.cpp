#include "acquisition/devices/Vorsk16Device.h"
#include "acquisition/devices/VorskDevice.h"
#include "acquisition/devices/demo/ByteDemoSignal.h"
#include "acquisition/devices/demo/PackedDemoSignal.h"
#include "acquisition/devices/demo/Simulation.h"
#include "acquisition/storage/ChunkedArray.h"
#include "support/storage/StoreFixture.h"

#include <gmock/gmock.h>
#include <vorsk/SimulationChannelDescriptor.h>

#include <future>
#include <new>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

constexpr std::uint64_t kDevice = 7;
constexpr std::uint32_t kRate = 1'000'000;
using Levels = std::vector<int>;

// Plays a signal as an analyzer does: never further than it was asked to.
class Player {
public:
    Player(Channel channel, std::uint32_t rateHz, Signal signal)
        : mDescriptor(channel, rateHz, signal.mInitialLevel != 0), mSignal(std::move(signal))
    {
    }

    SimulationGenerator Generator()
    {
        return [this](std::uint64_t newest, std::uint32_t, std::vector<SimulationChannelDescriptor*>& descriptors) {
            ChunkedArray<std::uint64_t>& edges = mDescriptor.GetData();
            while (edges.GetEnd() < mSignal.mEdges.size() && mSignal.mEdges[edges.GetEnd()] <= newest)
                edges.PushBack(mSignal.mEdges[edges.GetEnd()]);
            edges.UpdateSafeEnd();
            descriptors = {&mDescriptor};
            return 1u;
        };
    }

    SimulationChannelDescriptor mDescriptor;
    Signal mSignal;
};

SampleBuffer Produce(DemoSignal& signal, std::vector<SimulationGenerator> generators, int buffers)
{
    Simulation simulation(kDevice, std::move(generators));
    SampleBuffer stream;
    while (buffers-- > 0) {
        const SampleBuffer buffer = signal.NextBuffer(simulation);
        stream.insert(stream.end(), buffer.begin(), buffer.end());
    }
    return stream;
}

Levels UnpackBytes(const SampleBuffer& stream, unsigned channel)
{
    Levels levels;
    for (const std::uint8_t sample : stream)
        levels.push_back(sample >> channel & 1);
    return levels;
}

Levels UnpackWords(const SampleBuffer& stream, std::size_t position, std::size_t channelCount)
{
    Levels levels;
    for (std::size_t at = 2 * position; at < stream.size(); at += 2 * channelCount) {
        for (int bit = 15; bit >= 0; --bit)
            levels.push_back((stream[at] | stream[at + 1] << 8) >> bit & 1);
    }
    return levels;
}

void ExpectPlays(const Levels& levels, const Signal& signal, std::uint64_t stretch = 1)
{
    for (std::uint64_t sample = 0; sample < levels.size(); ++sample)
        ASSERT_EQ(levels[sample], signal.LevelAt(sample / stretch)) << "at sample " << sample;
}

void ExpectRandomRuns(const Levels& levels, std::size_t shortest, std::size_t longest)
{
    std::vector<std::size_t> runs;
    for (std::size_t sample = 1, lastEdge = 0; sample < levels.size(); ++sample) {
        if (levels[sample] != levels[sample - 1])
            runs.push_back(sample - std::exchange(lastEdge, sample));
    }
    ASSERT_GE(runs.size(), levels.size() / longest - 1);
    EXPECT_THAT(runs, testing::Each(testing::AllOf(testing::Ge(shortest), testing::Le(longest))));
    EXPECT_THAT(runs, testing::Contains(testing::Gt(longest / 2)));
}

} // namespace

TEST(ByteDemoSignal, RepeatsARandomPatternUnderTheSimulatedLines)
{
    const SampleBuffer pattern = ByteDemoSignal::MakeEdgePattern(204'800);
    for (unsigned channel = 0; channel < 8; ++channel)
        ExpectRandomRuns(UnpackBytes(pattern, channel), 1, 5462);

    Player hidden({kDevice, 2}, kRate, PeriodicSignal(5, 9, 1000));
    Player dense({kDevice, 2}, kRate, RandomSignal(1, 1, 40, 700'000));
    Player halfRate({kDevice, 7}, kRate / 2, {1, {10, 102'400, 250'000}});
    ByteDemoSignal signal(pattern, kRate, 1);
    const SampleBuffer stream = Produce(signal, {hidden.Generator(), dense.Generator(), halfRate.Generator()}, 3);

    ExpectPlays(UnpackBytes(stream, 2), dense.mSignal);
    ExpectPlays(UnpackBytes(stream, 7), halfRate.mSignal, 2);
    for (std::size_t sample = 0; sample < stream.size(); ++sample)
        ASSERT_EQ(stream[sample] & 0x7B, pattern[sample % pattern.size()] & 0x7B);
    EXPECT_EQ(signal.GetTimeProduced(), 614ms);
    EXPECT_GT(dense.mDescriptor.GetData().GetSafeBeginning(), 10'000u) << "played edges are freed";
}

TEST(PackedDemoSignal, KeepsItsRotationAndEveryEdgeAcrossBuffers)
{
    // 2,048 words are no whole number of rounds of three.
    Player first({kDevice, 0}, kRate, RandomSignal(2, 1, 20, 2'000'000));
    Player last({kDevice, 7}, kRate, PeriodicSignal(1, 3, 700'000, 1));
    PackedDemoSignal signal({0, 3, 7}, kRate, 4096);
    const SampleBuffer stream = Produce(signal, {first.Generator(), last.Generator()}, 100);

    ExpectPlays(UnpackWords(stream, 0, 3), first.mSignal);
    ExpectRandomRuns(UnpackWords(stream, 1, 3), 2, 32'768);
    ExpectPlays(UnpackWords(stream, 2, 3), last.mSignal);
    EXPECT_EQ(signal.GetTimeProduced(), 1092ms);
}

TEST(DemoSignal, LateAndRepeatedEdgesDoNotFreezeAChannel)
{
    // The edge at 50 is handed over only after those of the next buffer.
    const Signal unruly = {0, {100, 100, 200, 40'000, 50, 40'100, 40'200, UINT64_MAX}};
    const Signal shown = {0, {200, 40'100, 40'200}};

    Player forBytes({kDevice, 0}, kRate, unruly);
    ByteDemoSignal bytes(SampleBuffer(4096), kRate, 1);
    ExpectPlays(UnpackBytes(Produce(bytes, {forBytes.Generator()}, 16), 0), shown);

    Player forWords({kDevice, 0}, kRate, unruly);
    PackedDemoSignal words({0}, kRate, 4096);
    ExpectPlays(UnpackWords(Produce(words, {forWords.Generator()}, 2), 0, 1), shown);
}

TEST(DemoSignal, UnusableDescriptorsAndFailingGeneratorsAreIgnored)
{
    const Signal high = {1, {}};
    Player players[] = {{{kDevice, 0}, 0, high},
                        {{kDevice, 0}, 2 * kRate, high},
                        {{kDevice + 1, 0}, kRate, high},
                        {{kDevice, 64}, kRate, high},
                        {Channel(), kRate, high}};
    std::vector<SimulationGenerator> generators;
    for (Player& player : players)
        generators.push_back(player.Generator());
    generators.push_back([](auto...) -> std::uint32_t { throw std::runtime_error("broken"); });
    generators.push_back([](auto, auto, auto& descriptors) {
        descriptors = {nullptr};
        return 99u;
    });

    ByteDemoSignal bytes(SampleBuffer(4096), kRate, 1);
    EXPECT_THAT(Produce(bytes, generators, 2), testing::Each(0));

    Player halfRate({kDevice, 0}, kRate / 2, high);
    generators.push_back(halfRate.Generator());
    PackedDemoSignal words({0}, kRate, 4096);
    ExpectRandomRuns(UnpackWords(Produce(words, generators, 40), 0, 1), 2, 32'768);

    // Without memory a line would go on as though it never changed, so the stream has to end.
    generators.push_back([](auto...) -> std::uint32_t { throw std::bad_alloc(); });
    EXPECT_THROW(Produce(words, generators, 1), std::bad_alloc);
}

TEST(DemoDevice, LowRatesAreThinnedWithoutShiftingTheSimulatedEdges)
{
    VorskDevice device(DeviceId(kDevice, DeviceType::Vorsk));
    DeviceSettings settings = device.CreateDeviceSettings();
    settings.SetDigitalOnlyPerformanceOption(SampleRateOption(25'000));
    Player player({kDevice, 4}, 25'000, RandomSignal(3, 1, 9, 2000));
    device.AddSimulationGenerator(player.Generator());

    SampleBuffer stream;
    std::promise<void> twoBuffers;
    device.SetDataCallback([&](const DeviceId&, SampleBuffer buffer) {
        EXPECT_EQ(buffer.size(), 512u);
        stream.insert(stream.end(), buffer.begin(), buffer.end());
        if (stream.size() == 1024)
            twoBuffers.set_value();
    });
    const auto start = std::chrono::steady_clock::now();
    device.StartSampling(settings);
    twoBuffers.get_future().wait();
    EXPECT_GE(std::chrono::steady_clock::now() - start, 163ms) << "the stream is paced";
    device.Stop();

    stream.resize(1024);
    ExpectPlays(UnpackBytes(stream, 4), player.mSignal);
}

TEST(DeviceModels, TransferSizesFollowTheRate)
{
    const std::pair<std::uint32_t, std::uint32_t> sizes[] = {
        {24'000'000, 512'000}, {16'000'000, 339'968}, {1'000'000, 20'480}, {200'000, 4096}, {25'000, 4096}};
    for (const auto& [rateHz, size] : sizes)
        EXPECT_EQ(VorskDevice::ComputeTransferSize(rateHz), size);
    EXPECT_EQ(Vorsk16Device::ComputeTransferSize(1'600'000'000), 6'664'192u);
    EXPECT_EQ(Vorsk16Device::ComputeTransferSize(500'000), 4096u);
}
