#include "ui/waveform/label/PulseWidthText.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace {

double UnitsPerSecond(TimeUnit unit)
{
    static constexpr std::array kFactors{1.0, 1e3, 1e6, 1e9};
    return kFactors[static_cast<std::size_t>(unit)];
}

// As everywhere in the program, a unit is kept down to a tenth of it.
TimeUnit UnitFor(double seconds)
{
    if (seconds >= 1e-1)
        return TimeUnit::Seconds;
    if (seconds >= 1e-4)
        return TimeUnit::Milliseconds;
    return seconds >= 1e-7 ? TimeUnit::Microseconds : TimeUnit::Nanoseconds;
}

} // namespace

PulseWidthText FormatPulseWidth(double seconds)
{
    if (!std::isfinite(seconds))
        return {{}, TimeUnit::Seconds};
    if (seconds == 0)
        return {QStringLiteral("0"), TimeUnit::Seconds};

    const TimeUnit unit = UnitFor(std::abs(seconds));
    const double rounded = QString::number(seconds * UnitsPerSecond(unit), 'e', 3).toDouble();
    const QString plain = QString::number(rounded, 'f', QLocale::FloatingPointShortest);
    return {plain.size() <= kLongestPulseWidthText ? plain : QString::number(rounded, 'g', 4), unit};
}

std::optional<double> ParsePulseWidth(const PulseWidthText& text)
{
    bool isNumber = false;
    const double number = text.mNumber.toDouble(&isNumber);
    return isNumber ? std::optional(number / UnitsPerSecond(text.mUnit)) : std::nullopt;
}
