#pragma once

#include "ui/waveform/ruler/RulerTicks.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// Reads a laid-out ruler as its user does, and says where it misleads.

// Wide enough for the longest full time, 10^-12 s to well beyond 10^24 s.
__extension__ using Picoseconds = __int128;

std::string ToString(Picoseconds time);

// The time that a label gives: "- 0 s : 20 ms" is -20 ms, "+0.3 ns" is 0.3 ns. Nothing for a text that is no time.
std::optional<Picoseconds> ReadLabel(const QString& text);

// Close to the ruler's own font, without one: 6 pixels a digit, 9 an "m", 3 a blank.
int FontLikeWidth(const QString& text);

// Wide enough for "0 s : 1 ms : 234 µs" and the like.
int SevenPixelsACharacter(const QString& text);

// The least spacing of ticks that the ruler asks for with such a measure: the width of "-2.0 ms" and a gap.
int SpacingFor(const LabelWidth& measure);

struct RulerView {
    double mLeft;
    int mWidth;
    double mSecondsPerPixel;
    LabelWidth mMeasure;
};

struct RulerReading {
    int mFullTimesWhollyInView = 0;
    int mFullTimesCut = 0;
    // "+" labels wholly in view after the first full time.
    int mOffsetsRead = 0;
    // Whether some tick in view has room for its full time, spelt out one digit finer as a stand-in would be.
    bool mRoomForAFullTime = false;
    // A label that gives another time than its tick's, or that is drawn over another.
    std::vector<std::string> mMisreadings;
    std::vector<std::string> mOverlaps;
};

// Each full time reads its own tick's time, and each "+" label the time of its tick less that of the tall tick before
// it, or of its decade where none comes before it.
RulerReading ReadRuler(const std::vector<RulerTick>& ticks, const RulerView& view);

// The view and what a user reads on it, for messages.
std::string Describe(const std::vector<RulerTick>& ticks, const RulerView& view);
