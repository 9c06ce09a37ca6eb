#include "core/export/ExportOutput.h"
#include "core/export/ExportWriters.h"
#include "core/export/TransitionWalk.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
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

// Sixteen bytes of the word, which the processor stores in one go wherever they land in the block.
using Stripe = std::uint64_t __attribute__((vector_size(16), aligned(1), may_alias));

template <typename Word>
void WriteRun(ExportOutput& output, std::uint64_t first, std::uint64_t end, Word word)
{
    // Whole stripes of the word are stored, and what they put beyond the run is not kept.
    constexpr std::size_t kStripeBytes = 128;
    constexpr std::uint64_t kSamplesAtOnce = 4096;
    static_assert(kSamplesAtOnce * sizeof word + kStripeBytes <= ExportOutput::kRoom);
    const std::uint64_t repeated = word * (UINT64_MAX / std::numeric_limits<Word>::max());
    const Stripe stripe = {repeated, repeated};

    for (std::uint64_t sample = first; sample < end; sample += kSamplesAtOnce) {
        output.SetPosition(sample);
        const std::size_t size = std::min(end - sample, kSamplesAtOnce) * sizeof word;
        char* out = output.Reserve();
        for (std::size_t done = 0; done < size; done += kStripeBytes) {
#pragma GCC unroll 8
            for (std::size_t offset = 0; offset < kStripeBytes; offset += sizeof stripe)
                *reinterpret_cast<Stripe*>(out + done + offset) = stripe;
        }
        output.Keep(out + size);
    }
}

template <typename Word>
void WriteWords(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output)
{
    const std::vector<std::uint64_t> bits = PlaceBits(settings.mBinaryBitShifting, source);
    const ExportSpan& span = source.mSpan;
    if (settings.mBinaryOutputMode == BinaryOutputMode::EachSample && span.mEnd > span.mStart)
        output.ExpectSize((span.mEnd - span.mStart + 1) * sizeof(Word));
    std::uint64_t word = 0;
    for (TransitionWalk walk(source); walk.Next();) {
        for (std::uint64_t rest = walk.GetChangedChannels(); rest != 0; rest &= rest - 1) {
            const int position = std::countr_zero(rest);
            word = (word & ~bits[position]) | (walk.GetLevels() >> position & 1) * bits[position];
        }
        if (settings.mBinaryOutputMode == BinaryOutputMode::EachSample) {
            WriteRun(output, walk.GetSample(), walk.GetRunEnd(), static_cast<Word>(word));
        } else {
            output.SetPosition(walk.GetSample());
            WriteBinarySample(output, walk.GetSample() - source.mTimeline.mTriggerSample, word, sizeof(Word));
        }
    }
}

} // namespace

void WriteBinary(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output)
{
    // In the order of the word sizes' stored values.
    constexpr std::array writers = {WriteWords<std::uint8_t>, WriteWords<std::uint16_t>, WriteWords<std::uint32_t>,
                                    WriteWords<std::uint64_t>};
    writers.at(static_cast<std::size_t>(settings.mBinaryOutputWordSize))(settings, source, output);
}
