#include "acquisition/devices/demo/PackedDemoSignal.h"

#include "acquisition/devices/demo/SimulatedLine.h"
#include "acquisition/devices/demo/Simulation.h"

#include <vorsk/SimulationChannelDescriptor.h>

#include <algorithm>
#include <optional>

namespace {

constexpr std::uint64_t kSamplesPerWord = 16;

} // namespace

PackedDemoSignal::PackedDemoSignal(const std::vector<std::uint32_t>& channelIndexes, std::uint32_t rateHz,
                                   std::uint32_t transferSize)
    : mRateHz(rateHz), mTransferSize(transferSize)
{
    for (const std::uint32_t index : channelIndexes)
        mSources.push_back({index, RandomLine(mRandom)});
}

SampleBuffer PackedDemoSignal::NextBuffer(Simulation& simulation)
{
    SampleBuffer buffer(mTransferSize);
    const std::uint64_t wordsAfter = mWordsProduced + buffer.size() / 2;

    // A buffer may begin and end in the middle of a round, so these span a word more than some channels need.
    const std::uint64_t firstSample = mWordsProduced / mSources.size() * kSamplesPerWord;
    const std::uint64_t newestSample = (wordsAfter / mSources.size() + 1) * kSamplesPerWord;
    const std::vector<const SimulationChannelDescriptor*> descriptors = simulation.Extend(newestSample, mRateHz);

    for (std::size_t position = 0; position < mSources.size(); ++position) {
        ChannelSource& source = mSources[position];
        std::optional<SimulatedLine> simulated;
        for (const SimulationChannelDescriptor* descriptor : descriptors) {
            if (descriptor->GetChannel().mChannelIndex == source.mChannelIndex &&
                descriptor->GetSampleRate() == mRateHz)
                simulated.emplace(*descriptor, 1, firstSample);
        }
        if (simulated)
            WriteWords(buffer, position, *simulated);
        else
            WriteWords(buffer, position, source.mRandomLine);
    }
    mWordsProduced = wordsAfter;
    return buffer;
}

template <class Line>
void PackedDemoSignal::WriteWords(SampleBuffer& buffer, std::size_t position, Line& line) const
{
    const std::size_t turnLength = mSources.size();
    const std::size_t firstWord = (position + turnLength - mWordsProduced % turnLength) % turnLength;
    const std::size_t wordCount = buffer.size() / 2;
    std::uint8_t* const bytes = buffer.data();

    std::uint64_t sample = (mWordsProduced + firstWord) / turnLength * kSamplesPerWord;
    for (std::size_t index = firstWord; index < wordCount; index += turnLength, sample += kSamplesPerWord) {
        unsigned word = line.IsHigh() ? 0xFFFF : 0;
        // An edge inverts its own sample and all later ones.
        for (; line.GetNextEdge() < sample + kSamplesPerWord; line.PassEdge())
            word ^= 0xFFFFu >> (std::max(line.GetNextEdge(), sample) - sample);
        bytes[2 * index] = static_cast<std::uint8_t>(word);
        bytes[2 * index + 1] = static_cast<std::uint8_t>(word >> 8);
    }
}

std::chrono::milliseconds PackedDemoSignal::GetTimeProduced() const
{
    return std::chrono::milliseconds(mWordsProduced * kSamplesPerWord / mSources.size() * 1000 / mRateHz);
}
