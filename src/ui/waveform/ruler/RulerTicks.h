#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Where the ruler's ticks fall and what they say. Ticks are one step of 10^power seconds apart and are numbered from
// the trigger, so a label is worked out in whole numbers and is exact however long the capture is.

// A major tick is tall; its text, the full time, may be empty where no whole label would be seen.
struct RulerTick {
    int mX;
    bool mMajor;
    QString mText;
};

// floor(log10 |value|), and 0 for 0. The value is finite.
int GetPowerOfTen(double value);

// The full time of every tenth tick: "0 s : 1 ms : 200 µs". The power is in -12..9.
QString GetMajorLabel(std::int64_t tickNumber, int power);

// The offset from the major tick before it: "+3 µs".
QString GetMinorLabel(std::int64_t tickNumber, int power);

// An offset of so many steps of 10^power seconds, not negative: "+3 µs", "+12 µs", "+1.2 ms".
QString GetOffsetLabel(std::int64_t steps, int power);

// A major label begins this many pixels right of its tick, a minor one this many left of it.
inline constexpr int kMajorLabelX = 3;
inline constexpr int kMinorLabelX = -4;

// The width in pixels of a label as the ruler draws it.
using LabelWidth = std::function<int(const QString&)>;

// The ticks of a view `viewWidth` pixels wide from the time `left`, further apart than `labelWidth` pixels and than
// their minor labels are wide, with room between those. The width is given in pixels: days into a capture, the
// difference of the two edges' times can miss it by a few. There are no ticks for a scale that cannot be labelled,
// which a sample rate or zoom from a damaged file can give. When no major label lies wholly in the view, the major
// ticks lose their labels, and the first tick in the view that has room for one is made major and gives its full time;
// every minor label after it counts from it.
std::vector<RulerTick> LayOutTicks(double left, int viewWidth, double secondsPerPixel, int labelWidth,
                                   const LabelWidth& widthOf);
