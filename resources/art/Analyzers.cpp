#include "generator/Family.h"

namespace Art {
namespace {

void Describe(Family& art)
{
    art.Add("buttons/analyzer_stack/normal.png", {20, 20}, {Plus(OnDarkMuted, 11)});
    art.Add("buttons/analyzer_stack/over.png", {20, 20}, {Plus(OnDarkStrong, 11)});

    art.AddSlices("analyzer_stack/title_bar", 1, 218, 30, {Fill(Panel), Edge(Seam, Left | Right)});
    art.Add("analyzer_stack/title_bar/reposition.png", {20, 20}, {Gear(OnDarkMuted)});
    art.Add("analyzer_stack/title_bar/reposition_over.png", {20, 20}, {Gear(OnDarkStrong)});
    art.Add("analyzer_stack/title_bar/reposition_down.png", {20, 20}, {Gear(AccentHover)});
}

const Family family("analyzers", Describe);

} // namespace
} // namespace Art
