#include "generator/Family.h"

namespace Art {
namespace {

constexpr int kLineHeight = 19;

void Describe(Family& art)
{
    const std::pair<QString, QColor> states[] = {
        {"normal", OnDarkMuted}, {"hover", OnDarkStrong}, {"down", AccentHover}};
    // The gear stands in line with the buttons of the other folders.
    for (const auto& [state, color] : states)
        art.Add("buttons/protocol_search_panel/" + state + "/settings_menu.png", {32, 22},
                {Within(10, 0, 22, 22, {Gear(color)})});

    art.Add("protocol-search/search_box/background.png", {220, 48}, {Fill(Panel), Edge(Seam, Left | Right | Bottom)});
    art.Add("protocol-search/search_box/TextBox/full_background.png", {200, 26}, {Box(RaisedDown, Seam)});
    art.Add("protocol-search/search_box/TextBox/focus_background.png", {200, 26}, {Box(RaisedDown, Accent)});
    art.Add("protocol-search/search_box/TextBox/icon.png", {13, 13}, {Magnifier(OnDarkMuted)});

    const std::pair<QString, QColor> lines[] = {
        {"light_gray", Mix(Well, Panel, 0.5)}, {"dark_gray", Well}, {"hover", Raised}, {"selected", AccentDown}};
    for (const auto& [name, color] : lines)
        art.Add("protocol-search/" + name + ".png", {8, kLineHeight}, {Fill(color)});
    art.Add("protocol-search/left.png", {1, kLineHeight}, {Fill(Seam)});
    art.Add("protocol-search/right.png", {1, kLineHeight}, {Fill(Seam)});
}

const Family family("protocol_search", Describe);

} // namespace
} // namespace Art
