#include "ui/waveform/ruler/RulerTicks.h"

#include "foundation/VorskDebug.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace {

constexpr int kSmallestPower = -12;
constexpr int kLargestPower = 9;
constexpr int kTicksPerMajor = 10;

// So that two "+" labels do not run into one.
constexpr int kLeastGapAfterAnOffset = 2;

// Beyond this a double no longer tells neighbouring ticks apart.
constexpr double kLargestTickNumber = 1e15;

double PowerOfTen(int power)
{
    double result = 1;
    for (int i = 0; i < std::abs(power); ++i)
        result *= 10;
    return power < 0 ? 1 / result : result;
}

QString WithUnit(const QString& number, int unitPower)
{
    static constexpr std::array kUnits{u" s", u" ms", u" \u00b5s", u" ns", u" ps"};
    return number + QString::fromUtf16(kUnits[static_cast<std::size_t>(-unitPower / 3)]);
}

QString WholeSeconds(std::int64_t steps, int power)
{
    return WithUnit(QString::number(steps) + QString(steps == 0 ? 0 : power, u'0'), 0);
}

// A step of 10^power seconds is 1, 10 or 0.1 of its unit.
int UnitPowerOf(int power)
{
    return -((1 - power) / 3) * 3;
}

void CheckPower(int power)
{
    VORSK_CHECK(power >= kSmallestPower && power <= kLargestPower, "invalid power_of_ten %d", power);
}

} // namespace

int GetPowerOfTen(double value)
{
    double magnitude = std::abs(value);
    if (magnitude == 0)
        return 0;
    int power = 0;
    for (; magnitude >= 10; magnitude /= 10)
        ++power;
    for (; magnitude < 1; magnitude *= 10)
        --power;
    return power;
}

QString GetMajorLabel(std::int64_t tickNumber, int power)
{
    CheckPower(power);
    const bool beforeTrigger = tickNumber < 0;
    const QString sign = beforeTrigger ? QStringLiteral("- ") : QString();
    std::int64_t value = std::abs(tickNumber);
    if (power >= 0)
        return sign + WholeSeconds(value, power);

    const int smallestUnit = UnitPowerOf(power);
    if (power > smallestUnit)
        value *= 10;
    else if (power < smallestUnit)
        value /= 10;

    QStringList groups;
    for (int unit = smallestUnit; unit <= 0; unit += 3) {
        // A time before the trigger stays in its smallest unit.
        const bool takesTheRest = unit == 0 || beforeTrigger;
        groups.prepend(WithUnit(QString::number(takesTheRest ? value : value % 1000), unit));
        value = takesTheRest ? 0 : value / 1000;
    }
    return sign + groups.join(QStringLiteral(" : "));
}

QString GetMinorLabel(std::int64_t tickNumber, int power)
{
    return GetOffsetLabel((tickNumber % kTicksPerMajor + kTicksPerMajor) % kTicksPerMajor, power);
}

QString GetOffsetLabel(std::int64_t steps, int power)
{
    CheckPower(power);
    if (power >= 0)
        return u'+' + WholeSeconds(steps, power);

    const int unit = UnitPowerOf(power);
    if (power < unit)
        return WithUnit(QStringLiteral("+%1.%2").arg(steps / kTicksPerMajor).arg(steps % kTicksPerMajor), unit);
    return WithUnit(QStringLiteral("+%1").arg(power > unit ? steps * kTicksPerMajor : steps), unit);
}

namespace {

// Whether a full-time label that starts at tick x lies wholly in view.
using LabelFits = std::function<bool(int x, const QString& text)>;

// For a view in which no full time can be read whole. The part of one that an edge leaves can pass for another time:
// "1 s : 200 ms" cut at its start reads "200 ms". So those labels go, and their tall ticks stay. So that something
// still says where the view is, the first tick in it that has room spells out its time, one digit finer than a major
// label so that it stays exact. Every offset after it counts from it, up to the right edge, so that each one added to
// the full time before it still gives its own time; a tall tick there becomes a short one with its offset.
void StandInForTheFullTimes(std::vector<RulerTick>& ticks, std::int64_t firstNumber, int power,
                            const LabelFits& fitsInView)
{
    for (RulerTick& tick : ticks) {
        if (tick.mMajor)
            tick.mText.clear();
    }
    for (auto standIn = ticks.begin(); standIn != ticks.end(); ++standIn) {
        if (standIn->mX < 0)
            continue;
        const std::int64_t number = firstNumber + (standIn - ticks.begin());
        QString fullTime =
            power > kSmallestPower ? GetMajorLabel(number * kTicksPerMajor, power - 1) : GetMajorLabel(number, power);
        if (!fitsInView(standIn->mX, fullTime))
            continue;
        *standIn = {standIn->mX, true, std::move(fullTime)};
        std::int64_t offset = 0;
        for (auto tick = standIn + 1; tick != ticks.end(); ++tick)
            *tick = {tick->mX, false, GetOffsetLabel(++offset, power)};
        return;
    }
}

// The ticks from the left edge to the first one past the right edge, each with its own label.
std::vector<RulerTick> TicksOfStep(double left, double right, double secondsPerPixel, int power)
{
    const double step = PowerOfTen(power);
    std::vector<RulerTick> ticks;
    for (auto number = static_cast<std::int64_t>(left / step); static_cast<double>(number - 1) * step < right;
         ++number) {
        const bool major = number % kTicksPerMajor == 0;
        const auto x = static_cast<int>((static_cast<double>(number) * step - left) / secondsPerPixel);
        ticks.push_back({x, major, major ? GetMajorLabel(number, power) : GetMinorLabel(number, power)});
    }
    return ticks;
}

// Whether each "+" label in view ends, and a gap after it, before the next label begins or the tall line of the next
// tick. Full times are ten steps apart and have room enough.
bool OffsetsStandApart(const std::vector<RulerTick>& ticks, int viewWidth, const LabelWidth& widthOf)
{
    for (auto tick = ticks.begin(); tick + 1 < ticks.end(); ++tick) {
        if (tick->mMajor || tick->mText.isEmpty())
            continue;
        const RulerTick& next = tick[1];
        const int nextBegins = next.mMajor ? next.mX : next.mX + kMinorLabelX;
        if (nextBegins >= viewWidth)
            break;
        const int end = tick->mX + kMinorLabelX + widthOf(tick->mText);
        if (end > 0 && end + kLeastGapAfterAnOffset > nextBegins)
            return false;
    }
    return true;
}

} // namespace

std::vector<RulerTick> LayOutTicks(double left, int viewWidth, double secondsPerPixel, int labelWidth,
                                   const LabelWidth& widthOf)
{
    const double labelSeconds = labelWidth * secondsPerPixel;
    if (!std::isfinite(labelSeconds) || labelSeconds <= 0)
        return {};
    const double right = left + viewWidth * secondsPerPixel;
    const LabelFits fitsInView = [&](int x, const QString& text) {
        return x + kMajorLabelX >= 0 && x + kMajorLabelX + widthOf(text) <= viewWidth;
    };

    // A step with room for "-2.0 ms" can be too short for "+90000 s", or for the offsets after a stand-in full time,
    // and the next one up has ten times the room.
    for (int power = GetPowerOfTen(labelSeconds) + 1; power >= kSmallestPower && power <= kLargestPower; ++power) {
        const double step = PowerOfTen(power);
        if (!(std::abs(left / step) < kLargestTickNumber && std::abs(right / step) < kLargestTickNumber))
            return {};
        std::vector<RulerTick> ticks = TicksOfStep(left, right, secondsPerPixel, power);
        if (std::ranges::none_of(ticks,
                                 [&](const RulerTick& tick) { return tick.mMajor && fitsInView(tick.mX, tick.mText); }))
            StandInForTheFullTimes(ticks, static_cast<std::int64_t>(left / step), power, fitsInView);
        if (OffsetsStandApart(ticks, viewWidth, widthOf))
            return ticks;
    }
    return {};
}
