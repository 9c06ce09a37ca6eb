#include "generator/Family.h"

namespace Art {
namespace {

// The entries of the list paint these greys themselves; the notches continue them.
constexpr QColor kTitle{79, 79, 79};
constexpr QColor kTitleHovered{73, 73, 73};
constexpr QColor kTitleActive{51, 51, 51};
constexpr QColor kContents{48, 48, 48};

void DescribeEntries(Family& art)
{
    const auto add = [&art](const QString& name, QSize size, Shapes shapes) {
        art.Add("annotations_stack/" + name + ".png", size, std::move(shapes));
    };

    const QSize button(18, 23);
    add("gear_normal", button, {Gear(OnDarkMuted, 12)});
    add("gear_selected", button, {Gear(OnDarkStrong, 12)});
    add("dropdown_arrow_normal", button, {Chevron(OnDarkMuted, Bottom)});
    add("dropdown_arrow_selected", button, {Chevron(OnDarkStrong, Bottom)});
    add("dropdown_arrow_down", button, {Chevron(AccentHover, Top)});

    const std::pair<QString, QColor> notches[] = {{"default", kTitle}, {"over", kTitleHovered}, {"down", kTitleActive}};
    for (const auto& [state, color] : notches)
        add("left_indent_" + state, {5, 9},
            {Solid(color, "M5 0 L0.5 4.5 L5 9 Z"), Line(Mix(Seam, Panel, 0.87), "M4 0 L0 4 L4 8")});
    add("up_indent", {9, 5}, {Solid(kContents, "M0 5 L4.5 0.5 L9 5 Z"), Line(RaisedDown, "M0 4 L4 0 L8 4")});

    const QSize icon(15, 15);
    add("bookmark_icon", icon, {Solid(OnDark, "M3 1 H12 V14 L7.5 10 L3 14 Z")});
    add("timing_marker_icon", icon,
        {Solid(OnDark, "M1 1 H6 V5 L3.5 7.5 L1 5 Z M9 1 H14 V5 L11.5 7.5 L9 5 Z"), Line(OnDark, "M3 6 V13 M11 6 V13")});
    add("measurement_icon", icon,
        {Line(OnDark, "M0 2 V12 M14 2 V12 M3 7 H11"),
         Solid(OnDark, "M1.5 7.5 L5 4.5 V10.5 Z M13.5 7.5 L10 4.5 V10.5 Z")});
    add("text_icon", icon,
        {Rect(OnDark, 1, 2, 13, 9, 2), Solid(OnDark, "M3 10 H8 L3 14.5 Z"),
         Erased({Line(OnDark, "M4 5 H10 M4 7 H8")})});

    const std::pair<QString, QColor> markerButtons[] = {{"normal", Slider}, {"over", AccentHover}, {"down", Accent}};
    for (const auto& [state, outline] : markerButtons) {
        const QString stem = "annotations_stack/timing_marker/" + state;
        art.AddRow({{stem + "_left.png", 3}, {stem + "_middle.png", 12}, {stem + "_right.png", 3}}, 19,
                   {Box(state == "down" ? Mix(Seam, Accent, 0.25) : Seam, outline)});
    }
}

void DescribeTimingMarker(Family& art)
{
    // Column 9 of the flag, and the middle one of the line, stand on the sample.
    const char* flag = "M2 0 H17 Q19 0 19 2 V11 Q19 13 17 13 H13.5 L9.5 18 L5.5 13 H2 Q0 13 0 11 V2 Q0 0 2 0 Z";
    art.Add("timing_marker/flag.png", {20, 18}, {Solid(Paper, flag)});
    art.Add("timing_marker/flag_over.png", {20, 18}, {Solid(AccentHover, flag)});
    art.Add("timing_marker/line.png", {1, 6}, {Rect(OnDarkMuted, 0, 0, 1, 3)});
    art.Add("timing_marker/line_over.png", {1, 6}, {Fill(AccentHover)});
}

void DescribeComments(Family& art)
{
    const auto add = [&art](const QString& name, QSize size, Shapes shapes) {
        art.Add("annotations_stack/comments/" + name + ".png", size, std::move(shapes));
    };

    add("endpoint", {11, 11},
        {Disc(Graph, 5.5, 5.5, 5.5), Ring(OnDarkStrong, 5.5, 5.5, 5.5), Disc(AccentHover, 5.5, 5.5, 2.5)});
    add("horizontal", {3, 3}, {Line(OnDarkStrong, "M0 1 H2")});
    add("vertical", {3, 3}, {Line(OnDarkStrong, "M1 0 V2")});
    add("down-right", {3, 3}, {Line(OnDarkStrong, "M1 2 V1 H2")});
    add("down-left", {3, 3}, {Line(OnDarkStrong, "M1 2 V1 H0")});
    add("up-right", {3, 3}, {Line(OnDarkStrong, "M1 0 V1 H2")});
    add("up-left", {3, 3}, {Line(OnDarkStrong, "M1 0 V1 H0")});
    add("text-drag-handle", {12, 24}, {Fill(Raised), Grip(OnDark, 2, 4)});
    add("text-resize-handle", {12, 12}, {Line(OnLight, "M2 9 L9 2 M6 9 L9 6", 1.3)});

    const std::pair<QString, int> frame[] = {{"top-left", Top | Left},   {"top", Top},
                                             {"top-right", Top | Right}, {"left", Left},
                                             {"right", Right},           {"bottom-left", Bottom | Left},
                                             {"bottom", Bottom},         {"bottom-right", Bottom | Right}};
    for (const auto& [name, sides] : frame)
        add("text-edit-" + name, {2, 2}, {Edge(AccentHover, sides)});
}

void Describe(Family& art)
{
    DescribeEntries(art);
    DescribeTimingMarker(art);
    DescribeComments(art);
}

const Family family("annotations", Describe);

} // namespace
} // namespace Art
