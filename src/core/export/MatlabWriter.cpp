#include "acquisition/storage/BitCollection.h"
#include "core/export/ExportOutput.h"
#include "core/export/ExportSource.h"
#include "core/export/ExportWriters.h"

#include <bit>
#include <cstring>
#include <limits>

static_assert(std::endian::native == std::endian::little, "Numbers are written as they lie in memory.");

namespace {

template <class Number>
void WriteNumber(ExportOutput& output, Number number)
{
    char* out = output.Reserve();
    std::memcpy(out, &number, sizeof number);
    output.Keep(out + sizeof number);
}

// A real column vector of doubles, whose rows the caller then writes.
void BeginVector(ExportOutput& output, const std::string& name, std::uint64_t rows)
{
    if (rows > std::numeric_limits<std::int32_t>::max())
        throw ExportError("A channel has more transitions than a MATLAB file can hold. Export a shorter range.");

    constexpr std::int32_t kLittleEndianDoubles = 0;
    constexpr std::int32_t kColumns = 1;
    constexpr std::int32_t kNotImaginary = 0;
    const std::string_view nameWithZero(name.c_str(), name.size() + 1);
    for (const std::int32_t field : {kLittleEndianDoubles, static_cast<std::int32_t>(rows), kColumns, kNotImaginary,
                                     static_cast<std::int32_t>(nameWithZero.size())})
        WriteNumber(output, field);
    output.Write(nameWithZero);
}

void WriteMatlabVector(ExportOutput& output, const std::string& name, const std::vector<double>& values)
{
    BeginVector(output, name, values.size());
    for (const double value : values)
        WriteNumber(output, value);
}

void WriteMatlabScalar(ExportOutput& output, const std::string& name, std::uint64_t value)
{
    WriteMatlabVector(output, name, {static_cast<double>(value)});
}

// Calls visit(first, end) for each run of one level; the span cuts the first and the last.
template <class Visit>
void ForEachRun(const BitCollection& samples, const ExportSpan& span, Visit visit)
{
    std::uint64_t first = span.mStart;
    for (auto run = samples.FindNearest(first); run.GetRunEndSample() < span.mEnd; ++run) {
        visit(first, run.GetRunEndSample());
        first = run.GetRunEndSample();
    }
    visit(first, span.mEnd);
}

// The header needs the count, and walking twice is cheaper than keeping the runs.
std::uint64_t CountRuns(const BitCollection& samples, const ExportSpan& span, ExportOutput& output)
{
    constexpr std::uint64_t kRunsPerCheck = 1 << 16;
    std::uint64_t count = 0;
    ForEachRun(samples, span, [&](std::uint64_t, std::uint64_t) {
        if (++count % kRunsPerCheck == 0)
            output.CheckIn();
    });
    return count;
}

} // namespace

void WriteMatlabMatFile(const ExportSource& source, ExportOutput& output)
{
    const std::uint64_t unit = source.mDigitalMultiplier;
    const ExportSpan span = {source.mSpan.mStart / unit * unit, source.mSpan.mEnd / unit * unit};
    const std::uint64_t length = span.mEnd - span.mStart;
    output.SetWork(0, length * source.mChannels.size());

    std::vector<double> indexes;
    std::vector<double> levels;
    for (const ExportChannel& channel : source.mChannels) {
        indexes.push_back(channel.mIndex);
        levels.push_back(channel.mSamples->FindNearest(span.mStart).mBit);
    }
    WriteMatlabScalar(output, "digital_sample_rate_hz", source.mTimeline.mSampleRateHz / unit);
    WriteMatlabScalar(output, "num_samples_digital", (source.mSpan.mEnd - source.mSpan.mStart + 1) / unit);
    WriteMatlabVector(output, "digital_channel_indexes", indexes);
    WriteMatlabVector(output, "digital_channel_initial_bitstates", levels);

    for (std::size_t position = 0; position < source.mChannels.size(); ++position) {
        const BitCollection& samples = *source.mChannels[position].mSamples;
        BeginVector(output, "digital_channel_" + std::to_string(position), CountRuns(samples, span, output));
        ForEachRun(samples, span, [&](std::uint64_t first, std::uint64_t end) {
            output.SetPosition(position * length + (end - span.mStart));
            const std::uint64_t wholeUnits = (end - first) / unit;
            WriteNumber(output, static_cast<double>(wholeUnits));
        });
    }
}
