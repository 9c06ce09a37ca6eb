#include "core/export/ExportOutput.h"
#include "core/export/ExportWriters.h"
#include "core/export/TransitionWalk.h"
#include "foundation/ComputationUtilities.h"

#include <algorithm>
#include <bit>
#include <charconv>

namespace {

constexpr std::size_t kLongestTime = 20;

char IdentifierOf(std::size_t position)
{
    return static_cast<char>('!' + position);
}

// A name is one word, which must not look like a keyword, and cannot be left out.
std::string NameOf(const ExportChannel& channel)
{
    std::string name = channel.mLabel;
    std::ranges::replace(name, ' ', '_');
    std::erase(name, '$');
    return name.empty() ? "_" : name;
}

std::string BuildHeader(const ExportSource& source)
{
    std::string header = "$timescale 1 ns $end\r\n$scope module top $end\r\n";
    for (std::size_t position = 0; position < source.mChannels.size(); ++position) {
        header += std::string("$var wire 1 ") + IdentifierOf(position) + " " + NameOf(source.mChannels[position]) +
                  " $end\r\n";
    }
    return header + "$upscope $end\r\n$enddefinitions $end\r\n";
}

char* EndLine(char* out)
{
    *out++ = '\r';
    *out++ = '\n';
    return out;
}

} // namespace

void WriteVcd(const ExportSource& source, ExportOutput& output)
{
    output.Write(BuildHeader(source));

    const double nanosecondsPerSample = 1.0 / source.mTimeline.mSampleRateHz * 1e9;
    // Formats a time line in the room of the output, and returns its end.
    const auto putTime = [&](std::uint64_t sample) {
        const std::uint64_t time = TruncateToCount(static_cast<double>(sample) * nanosecondsPerSample);
        char* out = output.Reserve();
        *out++ = '#';
        return EndLine(std::to_chars(out, out + kLongestTime, time).ptr);
    };

    for (TransitionWalk walk(source); walk.Next();) {
        output.SetPosition(walk.GetSample());
        char* out = putTime(walk.GetSample());
        for (std::uint64_t changed = walk.GetChangedChannels(); changed != 0; changed &= changed - 1) {
            const auto position = static_cast<std::size_t>(std::countr_zero(changed));
            *out++ = static_cast<char>('0' + (walk.GetLevels() >> position & 1));
            *out++ = IdentifierOf(position);
            out = EndLine(out);
        }
        output.Keep(out);
    }

    // Without it a reader could not tell how long the levels of the last change last.
    if (source.mSpan.mStart < source.mSpan.mEnd)
        output.Keep(putTime(source.mSpan.mEnd));
}
