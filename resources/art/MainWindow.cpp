#include "generator/Family.h"

namespace Art {
namespace {

// That of the time ruler, beside which the start button stands.
constexpr int kRulerHeight = 48;

void DescribeStartButton(Family& art)
{
    const struct {
        QString state;
        QColor fill, glyph;
    } looks[] = {{"normal", Start, OnDarkStrong},
                 {"hover", StartHover, OnDarkStrong},
                 {"down", StartDown, OnDarkStrong},
                 {"disabled", StartDisabled, Panel}};

    // The button and its pop-over button are two halves of one rounded shape.
    for (const auto& [state, fill, glyph] : looks) {
        const QString folder = "start_button/" + state;
        art.AddSlices(folder, 8, 16, kRulerHeight, {Box(fill, Clear, kControlRadius, {3, 3, -4, 5})});
        art.Add(folder + "/pop_over.png", {32, kRulerHeight},
                {Box(fill, Clear, kControlRadius, {-4, 3, 1, 5}), Rect(Mix(fill, Seam, 0.45), 0, 3, 1, 40),
                 Within(11, 15, 9, 5, {Chevron(glyph, Top)}), Within(11, 26, 9, 5, {Chevron(glyph, Bottom)})});
    }
}

void DescribeFrame(Family& art)
{
    art.Add("buttons/time_scale/left_pull_handle.png", {6, kRulerHeight}, {Fill(Panel), Edge(Seam, Right | Bottom)});
    art.Add("buttons/time_scale/right_pull_handle.png", {9, kRulerHeight}, {Fill(Panel), Edge(Seam, Left)});
    art.AddColumn({{"border-win/right_border_top.png", 1},
                   {"border-win/right_border_center.png", 1},
                   {"border-win/right_border_bottom.png", 2}},
                  9, {Fill(Panel), Edge(Seam, Left)});
    art.Add("channel_label/channel_label_filler.png", {16, 16}, {Fill(Panel)});
    art.AddSlices("bottom_bar", 4, 16, 6, {Fill(Panel), Edge(Seam, Bottom)});
}

void DescribeArrows(Family& art)
{
    art.Add("meta_data/left_arrow2.png", {6, 9}, {Triangle(OnDarkStrong, Left)});
    art.Add("meta_data/right_arrow2.png", {6, 9}, {Triangle(OnDarkStrong, Right)});
    art.Add("meta_data/small_right_arrow2.png", {4, 9}, {Triangle(OnDarkStrong, Right, 6)});
}

void Describe(Family& art)
{
    DescribeStartButton(art);
    DescribeFrame(art);
    DescribeArrows(art);
}

const Family family("main_window", Describe);

} // namespace
} // namespace Art
