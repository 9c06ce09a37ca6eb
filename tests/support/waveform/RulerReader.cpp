#include "support/waveform/RulerReader.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

Picoseconds PowerOfTen(int power)
{
    Picoseconds result = 1;
    for (int i = 0; i < power; ++i)
        result *= 10;
    return result;
}

Picoseconds FloorDivide(Picoseconds value, Picoseconds divisor)
{
    const Picoseconds quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// Where a label lies on the ruler, from its first pixel to the one after its last.
struct Span {
    int mBegin;
    int mEnd;
};

Span LabelSpan(const RulerTick& tick, const RulerView& view)
{
    const int begin = tick.mX + (tick.mMajor ? kMajorLabelX : kMinorLabelX);
    return {begin, begin + view.mMeasure(tick.mText)};
}

bool Shows(Span span, const RulerView& view)
{
    return span.mBegin < view.mWidth && span.mEnd > 0;
}

bool WhollyInView(Span span, const RulerView& view)
{
    return span.mBegin >= 0 && span.mEnd <= view.mWidth;
}

// The power of ten of the steps between the ticks, from the first tick to the last.
std::optional<int> StepPower(const std::vector<RulerTick>& ticks, const RulerView& view)
{
    if (ticks.size() < 2)
        return std::nullopt;
    const double step =
        (ticks.back().mX - ticks.front().mX) * view.mSecondsPerPixel / static_cast<double>(ticks.size() - 1);
    return static_cast<int>(std::lround(std::log10(step)));
}

} // namespace

std::string ToString(Picoseconds time)
{
    const bool negative = time < 0;
    std::string digits;
    for (Picoseconds rest = negative ? -time : time; digits.empty() || rest > 0; rest /= 10)
        digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(rest % 10)));
    return (negative ? "-" : "") + digits + " ps";
}

std::optional<Picoseconds> ReadLabel(const QString& label)
{
    QString text = label;
    const bool negative = text.startsWith(QStringLiteral("- "));
    text.remove(0, negative ? 2 : text.startsWith(u'+') ? 1 : 0);
    static const QStringList kUnits{"s", "ms", QString::fromUtf8("\u00b5s"), "ns", "ps"};
    Picoseconds total = 0;
    for (const QString& group : text.split(QStringLiteral(" : "))) {
        const QStringList numberAndUnit = group.split(u' ');
        const qsizetype unit = kUnits.indexOf(numberAndUnit.value(1));
        if (numberAndUnit.size() != 2 || unit < 0)
            return std::nullopt;
        const QString number = numberAndUnit[0];
        const qsizetype point = number.indexOf(u'.');
        const qsizetype decimals = point < 0 ? 0 : number.size() - point - 1;
        const QString digits = QString(number).remove(u'.');
        Picoseconds value = 0;
        for (const QChar digit : digits) {
            if (!digit.isDigit())
                return std::nullopt;
            value = value * 10 + digit.digitValue();
        }
        const int exponent = 12 - 3 * static_cast<int>(unit) - static_cast<int>(decimals);
        if (exponent < 0 || number.isEmpty() || point == 0 || point == number.size() - 1)
            return std::nullopt;
        total += value * PowerOfTen(exponent);
    }
    return negative ? -total : total;
}

int FontLikeWidth(const QString& text)
{
    int width = 0;
    for (const QChar character : text) {
        switch (character.unicode()) {
        case u'm':
            width += 9;
            break;
        case u'+':
            width += 7;
            break;
        case u's':
            width += 5;
            break;
        case u'-':
            width += 4;
            break;
        case u' ':
        case u'.':
        case u':':
            width += 3;
            break;
        default:
            width += 6;
        }
    }
    return width;
}

int SevenPixelsACharacter(const QString& text)
{
    return 7 * static_cast<int>(text.size());
}

int SpacingFor(const LabelWidth& measure)
{
    return measure(QStringLiteral("-2.0 ms")) + 6;
}

RulerReading ReadRuler(const std::vector<RulerTick>& ticks, const RulerView& view)
{
    RulerReading reading;
    const std::optional<int> power = StepPower(ticks, view);
    if (!power)
        return reading;
    const double step = std::pow(10.0, *power);
    const Picoseconds stepPicoseconds = *power >= -12 ? PowerOfTen(*power + 12) : 1;
    const auto numberOf = [&](const RulerTick& tick) {
        return static_cast<std::int64_t>(std::llround(view.mLeft / step + tick.mX * view.mSecondsPerPixel / step));
    };
    const auto misread = [&](const RulerTick& tick, Picoseconds time) {
        reading.mMisreadings.push_back("\"" + tick.mText.toStdString() + "\" at " + std::to_string(tick.mX) + " for " +
                                       ToString(time));
    };

    std::optional<Picoseconds> tallTickBefore;
    bool fullTimeSeen = false;
    std::optional<Span> lastLabel[2];
    for (const RulerTick& tick : ticks) {
        const std::int64_t number = numberOf(tick);
        const Picoseconds time = number * stepPicoseconds;
        const Span span = LabelSpan(tick, view);
        if (!reading.mRoomForAFullTime && tick.mX >= 0 && *power >= -12 && *power <= 9) {
            const QString fullTime =
                *power > -12 ? GetMajorLabel(number * 10, *power - 1) : GetMajorLabel(number, *power);
            reading.mRoomForAFullTime =
                WhollyInView({tick.mX + kMajorLabelX, tick.mX + kMajorLabelX + view.mMeasure(fullTime)}, view);
        }
        if (tick.mText.isEmpty()) {
            if (tick.mMajor)
                tallTickBefore = time;
            continue;
        }
        if (std::optional<Span>& last = lastLabel[tick.mMajor]; Shows(span, view)) {
            if (last && last->mEnd > span.mBegin)
                reading.mOverlaps.push_back("\"" + tick.mText.toStdString() + "\" at " + std::to_string(tick.mX));
            last = span;
        }
        const std::optional<Picoseconds> read = ReadLabel(tick.mText);
        if (tick.mMajor) {
            tallTickBefore = time;
            fullTimeSeen = true;
            reading.mFullTimesWhollyInView += WhollyInView(span, view);
            reading.mFullTimesCut += Shows(span, view) && !WhollyInView(span, view);
            if (read != time)
                misread(tick, time);
            continue;
        }
        const Picoseconds countedFrom =
            tallTickBefore.value_or(FloorDivide(time, 10 * stepPicoseconds) * 10 * stepPicoseconds);
        if (!read || countedFrom + *read != time)
            misread(tick, time);
        reading.mOffsetsRead += fullTimeSeen && WhollyInView(span, view);
    }
    return reading;
}

std::string Describe(const std::vector<RulerTick>& ticks, const RulerView& view)
{
    std::ostringstream text;
    text.precision(17);
    text << "from " << view.mLeft << " s, " << view.mWidth << " pixels at " << view.mSecondsPerPixel << " s a pixel:";
    for (const RulerTick& tick : ticks)
        text << (tick.mMajor ? " |" : " ") << tick.mX << " \"" << tick.mText.toStdString() << "\"";
    return text.str();
}
