#include "generator/Family.h"

namespace Art {
namespace {

constexpr int kRadius = 5;

void Describe(Family& art)
{
    art.AddSlices("sidebar_folder/first_folder", 4, 242, 30,
                  {Box(Raised, Seam, kRadius, {0, 0, 0, -kRadius - 1}), Edge(Seam, Bottom)});
    art.AddSlices("sidebar_folder/not_first_folder", 1, 248, 30,
                  {Fill(Raised), Edge(Seam, Left | Top | Right | Bottom)});
    art.Add("sidebar_folder/bottom_border.png", {220, 4}, {Box(Well, Seam, kRadius, {0, -2 * kRadius, 0, 0})});

    const std::pair<QString, QColor> states[] = {{"normal", OnDarkMuted}, {"over", OnDarkStrong}};
    for (const auto& [state, color] : states) {
        art.Add("buttons/folder_expander/open_" + state + ".png", {12, 9}, {Triangle(color, Bottom, 10)});
        art.Add("buttons/folder_expander/closed_" + state + ".png", {9, 12}, {Triangle(color, Right, 10)});
    }

    art.AddColumn(
        {{"SidebarScrollBar/top.png", 3}, {"SidebarScrollBar/center.png", 20}, {"SidebarScrollBar/bottom.png", 4}}, 7,
        {Box(Slider, Clear)});
}

const Family family("sidebar", Describe);

} // namespace
} // namespace Art
