#include "generator/Family.h"

// What the style sheet puts into Qt's message boxes and file dialogs, in place of their glossy pictures.
namespace Art {
namespace {

void DescribeMessages(Family& art)
{
    const auto exclamation = [](QColor color, int top) {
        return Within(15, top, 2, 15, {Rect(color, 0, 0, 2, 10, 1), Rect(color, 0, 12, 2, 2.5, 1)});
    };
    const char* triangle = "M14 3.5 Q16 0.5 18 3.5 L31 26.5 Q32.3 30 28.5 30 H3.5 Q-0.3 30 1 26.5 Z";
    art.Add("messages/warning.png", {32, 32}, {Solid(Warning, triangle), exclamation(OnLightStrong, 11)});
    art.Add("messages/critical.png", {32, 32}, {Disc(Danger, 16, 16, 15), exclamation(OnDarkStrong, 9)});
    art.Add("messages/information.png", {32, 32}, {Disc(Accent, 16, 16, 15), Flipped({exclamation(OnDarkStrong, 9)})});
    art.Add("messages/question.png", {32, 32}, {Disc(Accent, 16, 16, 15), Text(OnDarkStrong, "?", 19)});
}

void DescribeFileButtons(Family& art)
{
    const Shapes arrow = {Line(OnLight, "M2 7 H12"), Line(OnLight, "M8 3 L12 7 L8 11", 1.3)};
    const std::pair<QString, Shapes> buttons[] = {
        {"back", {Pointing(Left, arrow)}},
        {"forward", arrow},
        {"up", {Pointing(Top, arrow)}},
        {"new_folder", {Line(OnLight, "M1 2 H5 L7 4 H13 V12 H1 Z M5 8 H9 M7 6 V10")}},
        {"list", {Line(OnLight, "M2 2 H6 V6 H2 Z M8 2 H12 V6 H8 Z M2 8 H6 V12 H2 Z M8 8 H12 V12 H8 Z")}},
        {"details", {Line(OnLight, "M2 3 H3 M6 3 H12 M2 7 H3 M6 7 H12 M2 11 H3 M6 11 H12")}},
    };
    for (const auto& [name, shapes] : buttons)
        art.Add("file_dialog/" + name + ".png", {16, 16}, {Within(0, 0, 15, 15, shapes)});
}

void Describe(Family& art)
{
    DescribeMessages(art);
    DescribeFileButtons(art);
}

const Family family("standard_dialogs", Describe);

} // namespace
} // namespace Art
