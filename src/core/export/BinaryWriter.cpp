#include "core/export/ExportOutput.h"
#include "core/export/ExportWriters.h"
#include "core/export/TransitionWalk.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

static_assert(std::endian::native == std::endian::little, "Words are written as they lie in memory.");

namespace {

// The bit that each channel has in the word.
std::vector<std::uint64_t> PlaceBits(BinaryBitShifting shifting, const ExportSource& source)
{
    std::vector<std::uint64_t> bits;
    for (const ExportChannel& channel : source.mChannels)
        bits.push_back(
            std::uint64_t{1} << (shifting == BinaryBitShifting::ShiftRight ? bits.size() : channel.mIndex % 64));
    return bits;
}

void WriteBinarySample(ExportOutput& output, std::uint64_t samplesFromTrigger, std::uint64_t word, std::size_t wordSize)
{
    const std::array record = {samplesFromTrigger, word};
    char* out = output.Reserve();
    std::memcpy(out, record.data(), sizeof record);
    output.Keep(out + sizeof samplesFromTrigger + wordSize);
}

void WriteRun(ExportOutput& output, std::uint64_t first, std::uint64_t end, std::uint64_t word, std::size_t wordSize)
{
    // Whole stripes of the word are stored, and what they put beyond the run is not kept.
    for (std::size_t bits = 8 * wordSize; bits < 64; bits *= 2)
        word = (word & ((std::uint64_t{1} << bits) - 1)) | word << bits;
    const std::array stripe = {word, word, word, word, word, word, word, word};
    constexpr std::uint64_t kSamplesAtOnce = 4096;
    static_assert(kSamplesAtOnce * sizeof word + sizeof stripe <= ExportOutput::kRoom);

    for (std::uint64_t sample = first; sample < end; sample += kSamplesAtOnce) {
        output.SetPosition(sample);
        const std::size_t size = std::min(end - sample, kSamplesAtOnce) * wordSize;
        char* out = output.Reserve();
        for (std::size_t done = 0; done < size; done += sizeof stripe)
            std::memcpy(out + done, stripe.data(), sizeof stripe);
        output.Keep(out + size);
    }
}

} // namespace

void WriteBinary(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output)
{
    const std::size_t wordSize = std::size_t{1} << static_cast<int>(settings.mBinaryOutputWordSize);
    const std::vector<std::uint64_t> bits = PlaceBits(settings.mBinaryBitShifting, source);
    std::uint64_t word = 0;
    for (TransitionWalk walk(source); walk.Next();) {
        for (std::uint64_t rest = walk.GetChangedChannels(); rest != 0; rest &= rest - 1) {
            const int position = std::countr_zero(rest);
            word = (word & ~bits[position]) | (walk.GetLevels() >> position & 1) * bits[position];
        }
        if (settings.mBinaryOutputMode == BinaryOutputMode::EachSample) {
            WriteRun(output, walk.GetSample(), walk.GetRunEnd(), word, wordSize);
        } else {
            output.SetPosition(walk.GetSample());
            WriteBinarySample(output, walk.GetSample() - source.mTimeline.mTriggerSample, word, wordSize);
        }
    }
}
