#include "core/export/ExportOutput.h"
#include "core/export/ExportWriters.h"
#include "core/export/SliceRing.h"
#include "core/export/TransitionWalk.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <string_view>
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
// Whole stripes of the word are stored, and what they put beyond the run is not kept; the memory behind a run must
// have this much room.
constexpr std::size_t kStripeBytes = 128;

// Puts the word at `out` for each of `count` samples.
template <typename Word>
void FillRun(char* out, std::uint64_t count, Word word)
{
    const std::uint64_t repeated = word * (UINT64_MAX / std::numeric_limits<Word>::max());
    const Stripe stripe = {repeated, repeated};
    const std::size_t size = count * sizeof word;
    for (std::size_t done = 0; done < size; done += kStripeBytes) {
#pragma GCC unroll 8
        for (std::size_t offset = 0; offset < kStripeBytes; offset += sizeof stripe)
            *reinterpret_cast<Stripe*>(out + done + offset) = stripe;
    }
}

template <typename Word>
void WriteRun(ExportOutput& output, std::uint64_t first, std::uint64_t end, Word word)
{
    constexpr std::uint64_t kSamplesAtOnce = 4096;
    static_assert(kSamplesAtOnce * sizeof word + kStripeBytes <= ExportOutput::kRoom);
    for (std::uint64_t sample = first; sample < end; sample += kSamplesAtOnce) {
        output.SetPosition(sample);
        const std::uint64_t count = std::min(end - sample, kSamplesAtOnce);
        char* out = output.Reserve();
        FillRun(out, count, word);
        output.Keep(out + count * sizeof word);
    }
}

// The word of the walk's step, from the word before it.
std::uint64_t PlaceChanges(std::uint64_t word, const TransitionWalk& walk, const std::vector<std::uint64_t>& bits)
{
    for (std::uint64_t rest = walk.GetChangedChannels(); rest != 0; rest &= rest - 1) {
        const int position = std::countr_zero(rest);
        word = (word & ~bits[position]) | (walk.GetLevels() >> position & 1) * bits[position];
    }
    return word;
}

// The records of each sample, cut into slices of whole records. The last slice takes in the span's end, so that each
// slice's walk has a change to start from.
struct Slices {
    Slices(const ExportSpan& span, std::size_t sliceBytes, std::size_t wordSize)
        : mSpan(span), mSamples(std::max<std::uint64_t>(sliceBytes / wordSize, 1)),
          mCount((span.mEnd - span.mStart + mSamples - 1) / mSamples)
    {
    }

    std::uint64_t GetFirst(std::size_t slice) const { return mSpan.mStart + slice * mSamples; }
    std::uint64_t GetEnd(std::size_t slice) const
    {
        return slice + 1 == mCount ? mSpan.mEnd + 1 : GetFirst(slice) + mSamples;
    }

    ExportSpan mSpan;
    std::uint64_t mSamples;
    std::size_t mCount;
};

// Fills the slices on the ring's workers, each from a copy of one walk, while this thread writes them. False, with
// nothing written, when no worker could start.
template <typename Word>
bool WriteSlicesInParallel(const ExportSource& source, const std::vector<std::uint64_t>& bits,
                           const SliceFillPlan& plan, ExportOutput& output)
{
    const Slices slices(source.mSpan, plan.mSliceBytes, sizeof(Word));
    if (plan.mWorkerCount == 0 || slices.mCount < 2)
        return false;

    TransitionWalk walk(source);
    const auto makeFiller = [&]() -> SliceRing::Filler {
        return [&slices, &bits, walk](std::size_t slice, char* buffer) mutable {
            const std::uint64_t first = slices.GetFirst(slice);
            const std::uint64_t end = slices.GetEnd(slice);
            // A change at the slice's end belongs to the next one; the span's end is in the last slice.
            walk.StartOver({first, std::min(end, slices.mSpan.mEnd)});
            std::uint64_t word = 0;
            while (walk.Next()) {
                word = PlaceChanges(word, walk, bits);
                const std::uint64_t runEnd = std::min(walk.GetRunEnd(), end);
                FillRun(buffer + (walk.GetSample() - first) * sizeof(Word), runEnd - walk.GetSample(),
                        static_cast<Word>(word));
            }
            return (end - first) * sizeof(Word);
        };
    };
    SliceRing ring(slices.mCount, (slices.mSamples + 1) * sizeof(Word) + kStripeBytes, plan.mWorkerCount, makeFiller);
    if (ring.GetWorkerCount() == 0)
        return false;

    std::size_t slice = 0;
    ring.WriteInOrder(output.GetStopToken(), [&](std::string_view bytes) {
        output.SetPosition(slices.GetFirst(slice++));
        output.Write(bytes);
    });
    return true;
}

template <typename Word>
void WriteWords(const DataExportSettings& settings, const ExportSource& source, const SliceFillPlan& plan,
                ExportOutput& output)
{
    const std::vector<std::uint64_t> bits = PlaceBits(settings.mBinaryBitShifting, source);
    const ExportSpan& span = source.mSpan;
    const bool eachSample = settings.mBinaryOutputMode == BinaryOutputMode::EachSample;
    if (eachSample && span.mEnd > span.mStart) {
        output.ExpectSize((span.mEnd - span.mStart + 1) * sizeof(Word));
        if (WriteSlicesInParallel<Word>(source, bits, plan, output))
            return;
    }
    std::uint64_t word = 0;
    for (TransitionWalk walk(source); walk.Next();) {
        word = PlaceChanges(word, walk, bits);
        if (eachSample) {
            WriteRun(output, walk.GetSample(), walk.GetRunEnd(), static_cast<Word>(word));
        } else {
            output.SetPosition(walk.GetSample());
            WriteBinarySample(output, walk.GetSample() - source.mTimeline.mTriggerSample, word, sizeof(Word));
        }
    }
}

} // namespace

void WriteBinary(const DataExportSettings& settings, const ExportSource& source, const SliceFillPlan& plan,
                 ExportOutput& output)
{
    // In the order of the word sizes' stored values.
    constexpr std::array writers = {WriteWords<std::uint8_t>, WriteWords<std::uint16_t>, WriteWords<std::uint32_t>,
                                    WriteWords<std::uint64_t>};
    writers.at(static_cast<std::size_t>(settings.mBinaryOutputWordSize))(settings, source, plan, output);
}
