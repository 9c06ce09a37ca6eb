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

// A major label begins this many pixels right of its tick.
inline constexpr int kMajorLabelX = 3;

// The width in pixels of a major label as the ruler draws it.
using MajorLabelWidth = std::function<int(const QString&)>;

// The ticks between two times, further apart than `labelWidth` pixels. There are none for a scale that cannot be
// labelled, which a sample rate or zoom from a damaged file can give. When no major label lies wholly in the view, the
// major ticks lose their labels, and the first tick in the view that has room for one is made major and gives its full
// time; the minor labels after it count from it.
std::vector<RulerTick> LayOutTicks(double left, double right, double secondsPerPixel, int labelWidth,
                                   const MajorLabelWidth& majorLabelWidth);
