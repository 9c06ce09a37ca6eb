#include "generator/Family.h"

namespace Art {
namespace {

// A segment with only an icon is as wide as its three slices, so the centre is wide enough for one.
void DescribeSegments(Family& art)
{
    constexpr int height = 24;
    const std::pair<QString, QColor> states[] = {
        {"normal", Control}, {"hover", ControlHover}, {"down", ControlDown}, {"disabled", Chrome}};
    for (const auto& [state, fill] : states) {
        const QString folder = "segmented-control/" + state;
        art.AddRow({{folder + "/left-cap.png", 4},
                    {folder + "/left.png", 4},
                    {folder + "/center.png", 24},
                    {folder + "/right.png", 4},
                    {folder + "/right-cap.png", 4}},
                   height, {Box(fill, state == "disabled" ? Rule : Border)});
    }
    art.Add("segmented-control/normal/divider.png", {1, height}, {Fill(Border)});
}

// What the style sheet puts into Qt's own controls.
void DescribeIndicators(Family& art)
{
    const struct {
        QString state;
        QColor empty, outline, chosen, arrow;
    } looks[] = {{"normal", Field, Mix(Border, OnLightMuted, 0.4), Accent, OnLight},
                 {"hover", ControlHover, AccentHover, AccentHover, Accent},
                 {"disabled", Chrome, ChromeDown, ChromeDown, OnLightDisabled}};
    for (const auto& [state, empty, outline, chosen, arrow] : looks) {
        const QString folder = "controls/" + state;
        art.Add(folder + "/unchecked.png", {14, 14}, {Box(empty, outline)});
        art.Add(folder + "/checked.png", {14, 14}, {Box(chosen, Clear), Check(OnDarkStrong)});
        art.Add(folder + "/radio_off.png", {14, 14}, {Disc(empty, 7, 7, 6.5), Ring(outline, 7, 7, 7)});
        art.Add(folder + "/radio_on.png", {14, 14}, {Disc(chosen, 7, 7, 7), Disc(OnDarkStrong, 7, 7, 2.5)});
        art.Add(folder + "/drop_down.png", {9, 5}, {Chevron(arrow, Bottom)});
        art.Add(folder + "/step_up.png", {8, 4}, {Triangle(arrow, Top)});
        art.Add(folder + "/step_down.png", {8, 4}, {Triangle(arrow, Bottom)});
    }
}

void Describe(Family& art)
{
    DescribeSegments(art);
    DescribeIndicators(art);
    art.Add("trigger/dropdown_subcontrol.png", {6, 3}, {Triangle(OnLight, Bottom, 6)});
}

const Family family("controls", Describe);

} // namespace
} // namespace Art
