#include "generator/Family.h"

// The read-out on the graph. Its pictures are 14 high; their top line lies above the row, and the line between the
// arrows runs through line 7.
namespace Art {
namespace {

constexpr int kHeight = 14;
constexpr QColor kInk = AccentHover;

// Glyphs that icons are put together from, each with its width.
struct Glyph {
    int width;
    Shapes shapes;
};

const Glyph kWidth{9, {Line(kInk, "M0 4 V10 M8 4 V10 M0 7 H8")}};
const Glyph kFrequency{6, {Line(kInk, "M5 3 H4 Q2 3 2 5 V11 M0 6 H4")}};
const Glyph kPeriod{7, {Line(kInk, "M0 4 H6 M3 4 V10")}};
const Glyph kDuty{10, {Line(kInk, "M0 10 V4 H4 V10 H9 V4"), Rect(kInk, 0, 4, 5, 7)}};
const Glyph kCycle{10, {Line(kInk, "M0 10 V4 H4 V10 H9 V4")}};
const Glyph kRising{9, {Line(kInk, "M0 10 H4 V4 H8"), Solid(kInk, "M2 9 L4.5 5.5 L7 9 Z")}};
const Glyph kFalling{9, {Line(kInk, "M0 4 H4 V10 H8"), Solid(kInk, "M2 6 L4.5 9.5 L7 6 Z")}};
const Glyph kPositive{9, {Line(kInk, "M0 10 H2 V4 H6 V10 H8")}};
const Glyph kNegative{9, {Line(kInk, "M0 4 H2 V10 H6 V4 H8")}};
const Glyph kCount{7, {Line(kInk, "M2 4 V10 M4 4 V10 M0 6 H6 M0 8 H6")}};

Glyph Word(const char* text, int width)
{
    return {width, {TextAt(kInk, text, 9, 0, 11)}};
}

void Describe(Family& art)
{
    const auto add = [&art](const QString& name, const std::vector<Glyph>& glyphs) {
        constexpr int gap = 2;
        Shapes shapes;
        int x = 0;
        for (const auto& [width, parts] : glyphs) {
            shapes.push_back(Within(x, 0, width, kHeight, parts));
            x += width + gap;
        }
        art.Add("instantaneous/horizontal-measurement/" + name + ".png", {x - gap, kHeight}, shapes);
    };

    const Shapes arrow = {Line(kInk, "M0 2 V13"), Solid(kInk, "M1 7.5 L6 4.5 V10.5 Z")};
    add("left-arrow", {{6, arrow}});
    add("right-arrow", {{6, {Mirrored(arrow)}}});

    const Glyph average = Word("avg", 15);
    const Glyph least = Word("min", 16);
    const Glyph most = Word("max", 18);
    add("width", {kWidth});
    add("frequency", {kFrequency});
    add("period", {kPeriod});
    add("duty", {kDuty});
    add("average-width", {kWidth, average});
    add("average-frequency", {kFrequency, average});
    add("average-period", {kPeriod, average});
    add("average-duty", {kDuty, average});
    add("cycle-count", {kCycle, kCount});
    add("pos-edge-count", {kRising, kCount});
    add("neg-edge-count", {kFalling, kCount});
    add("pos-pulse-count", {kPositive, kCount});
    add("neg-pulse-count", {kNegative, kCount});
    add("pos-pulse-min", {kPositive, least});
    add("pos-pulse-max", {kPositive, most});
    add("neg-pulse-min", {kNegative, least});
    add("neg-pulse-max", {kNegative, most});
}

const Family family("measurements", Describe);

} // namespace
} // namespace Art
