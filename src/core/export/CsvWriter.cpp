#include "core/export/ExportOutput.h"
#include "core/export/ExportWriters.h"
#include "core/export/TransitionWalk.h"
#include "foundation/settings/DataExportSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr int kTimeDecimals = 15;
// A sign, the digits of any 64-bit number, the point and the decimals.
constexpr std::size_t kLongestNumber = 40;
// 64 columns of a separator and a digit each, and the line end.
using ValueText = std::array<char, 64 * 3 + 2>;

std::string_view SeparatorOf(const DataExportSettings& settings)
{
    return settings.mCsvDelimiterType == CsvDelimiter::Comma ? ", " : "\t";
}

std::string_view NumberHeading(DisplayBase base)
{
    return base == DisplayBase::Binary ? "Data[binary]" : base == DisplayBase::Decimal ? "Data[Decimal]" : "Data[Hex]";
}

// Commas are left out, as they always were, and a label with a double quote is quoted as such a field must be, so
// that readers get the name back.
std::string HeadingOf(std::string label)
{
    std::erase(label, ',');
    if (label.find('"') == std::string::npos)
        return label;
    std::string quoted = "\"";
    for (const char letter : label)
        quoted.append(letter == '"' ? 2 : 1, letter);
    return quoted + '"';
}

std::string BuildHeader(const DataExportSettings& settings, const ExportSource& source)
{
    std::string header = settings.mCsvTimestampType == CsvTimestamp::Seconds ? "Time[s]" : "Sample";
    if (settings.mCsvOutputMode == CsvOutputMode::SingleNumber) {
        header.append(SeparatorOf(settings)).append(NumberHeading(settings.mCsvDisplayBase));
    } else {
        for (const ExportChannel& channel : source.mChannels)
            header.append(SeparatorOf(settings)).append(HeadingOf(channel.mLabel));
    }
    return header.append(kLineEnd);
}

char* Append(char* out, std::string_view text)
{
    for (const char letter : text)
        *out++ = letter;
    return out;
}

char DigitOf(std::uint64_t levels, std::size_t position)
{
    return static_cast<char>('0' + (levels >> position & 1));
}

// The last channel comes first.
char* FormatBits(char* out, std::uint64_t levels, std::size_t channelCount)
{
    for (std::size_t position = channelCount; position-- > 0;)
        *out++ = DigitOf(levels, position);
    return out;
}

char* FormatNumber(char* out, std::uint64_t levels, std::size_t channelCount, DisplayBase base)
{
    if (base == DisplayBase::Binary)
        return FormatBits(out, levels, channelCount);
    char* end = std::to_chars(out, out + kLongestNumber, levels, base == DisplayBase::Decimal ? 10 : 16).ptr;
    return std::transform(out, end, out,
                          [](char digit) { return digit >= 'a' ? static_cast<char>(digit - 'a' + 'A') : digit; });
}

// All of a row but its first column.
std::string_view FormatValues(ValueText& text, const DataExportSettings& settings, std::uint64_t levels,
                              std::size_t channelCount)
{
    const std::string_view separator = SeparatorOf(settings);
    char* out = text.data();
    if (settings.mCsvOutputMode == CsvOutputMode::SingleNumber) {
        out = FormatNumber(Append(out, separator), levels, channelCount, settings.mCsvDisplayBase);
    } else {
        for (std::size_t position = 0; position < channelCount; ++position) {
            out = Append(out, separator);
            *out++ = DigitOf(levels, position);
        }
    }
    return {text.data(), Append(out, kLineEnd)};
}

char* FormatTime(char* out, CsvTimestamp kind, std::int64_t samplesFromTrigger, double period)
{
    if (kind == CsvTimestamp::SampleNumber)
        return std::to_chars(out, out + kLongestNumber, samplesFromTrigger).ptr;
    const double seconds = static_cast<double>(samplesFromTrigger) * period;
    return std::to_chars(out, out + kLongestNumber, seconds, std::chars_format::fixed, kTimeDecimals).ptr;
}

char* FormatRow(char* out, CsvTimestamp kind, std::int64_t samplesFromTrigger, double period, std::string_view values)
{
    return std::copy(values.begin(), values.end(), FormatTime(out, kind, samplesFromTrigger, period));
}

} // namespace

void WriteCsv(const DataExportSettings& settings, const ExportSource& source, ExportOutput& output)
{
    if (settings.mCsvIncludeHeaders == CsvHeaders::Include)
        output.Write(BuildHeader(settings, source));

    const double period = 1.0 / source.mTimeline.mSampleRateHz;
    ValueText text;
    for (TransitionWalk walk(source); walk.Next();) {
        const std::string_view values = FormatValues(text, settings, walk.GetLevels(), source.mChannels.size());
        const bool everySample = settings.mCsvDensity == CsvDensity::RowPerSample;
        const std::uint64_t end = everySample ? walk.GetRunEnd() : walk.GetSample() + 1;
        for (std::uint64_t sample = walk.GetSample(); sample < end; ++sample) {
            output.SetPosition(sample);
            const auto fromTrigger = static_cast<std::int64_t>(sample - source.mTimeline.mTriggerSample);
            output.Keep(FormatRow(output.Reserve(), settings.mCsvTimestampType, fromTrigger, period, values));
        }
    }
}
