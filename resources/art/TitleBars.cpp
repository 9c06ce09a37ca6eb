#include "generator/Family.h"

namespace Art {
namespace {

void DescribeWindowButtons(Family& art)
{
    const struct {
        QString state;
        QColor ground, glyph, closeGround, closeGlyph;
    } looks[] = {{"normal", Clear, OnLight, Clear, OnLight},
                 {"over", ChromeHover, OnLightStrong, Danger, OnDarkStrong},
                 {"down", ChromeDown, OnLightStrong, DangerDown, OnDarkStrong}};

    // The buttons hang from the top of a taller bar: the glyphs sit low, on the line of the title.
    const auto button = [](QColor ground, Shape glyph) {
        return Shapes{Box(ground, Clear, kControlRadius, {4, 9, 5, 0}), Within(12, 13, 10, 10, {glyph})};
    };
    for (const auto& [state, ground, glyph, closeGround, closeGlyph] : looks) {
        const QString folder = "title_bar/Windows/" + state;
        art.Add(folder + "/minimize.png", {35, 27}, button(ground, Line(glyph, "M0 5 H9")));
        art.Add(folder + "/maximize.png", {34, 27}, button(ground, Line(glyph, "M0 0 H9 V9 H0 Z")));
        art.Add(folder + "/restore.png", {34, 27}, button(ground, Line(glyph, "M0 2 H7 V9 H0 Z M2 2 V0 H9 V7 H7")));
        art.Add(folder + "/close.png", {35, 27}, button(closeGround, Cross(closeGlyph, 10)));
    }
}

void Describe(Family& art)
{
    art.AddRow({{"title_bar/left.png", 5}, {"title_bar/right.png", 6}}, 36, {Fill(Chrome)});
    art.Add("title_bar/top.png", {1, 1}, {Fill(Chrome)});
    art.Add("title_bar/center.png", {108, 35}, {Fill(Chrome)});
    art.Add("title_bar/bottom.png", {1, 2}, {Fill(Chrome), Edge(Seam, Bottom)});
    DescribeWindowButtons(art);

    const std::pair<QString, QColor> options[] = {
        {"normal", OnLight}, {"over", Accent}, {"down", AccentDown}, {"disabled", OnLightDisabled}};
    for (const auto& [state, color] : options) {
        art.Add("buttons/options2/" + state + ".png", {59, 11},
                {TextAt(color, "Options", 12, 2, 9), Within(50, 3, 9, 5, {Chevron(color, Bottom)})});
    }

    // Square corners: the dialog's mask rounds them. The outline sets it off from the main window's title bar.
    art.AddSlices("dialog-art/title_bar", 3, 1, 31, {Fill(Control), Edge(ChromeDown, Left | Top | Right | Bottom)});
}

const Family family("title_bars", Describe);

} // namespace
} // namespace Art
