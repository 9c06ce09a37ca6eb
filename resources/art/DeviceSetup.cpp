#include "generator/Family.h"

namespace Art {
namespace {

constexpr int kSelectorHeight = 112;
constexpr int kGridRowHeight = 28;

Shapes DigitalDoodad(QColor color)
{
    return {Line(color, "M0 7 H2 V0 H7 V7 H11")};
}

Shapes AnalogDoodad(QColor color)
{
    return {Line(color, "M0.2 3.5 Q2.8 -2.5 5.5 3.5 Q8.2 9.5 10.8 3.5", 1.3)};
}

void DescribeRateAndDuration(Family& art)
{
    art.Add("start-popover/digital-doodad.png", {16, 8}, {Within(4, 0, 12, 8, DigitalDoodad(Accent))});
    art.Add("start-popover/analog-doodad.png", {16, 8}, {Within(4, 0, 12, 8, AnalogDoodad(Accent))});
    art.Add("start-popover/combobox-divider.png", {1, 28}, {Fill(Rule)});

    // These are stretched, so they are drawn at the size that they are shown at.
    const QString folder = "start-popover/textbox_background/";
    art.Add(folder + "duration_background.png", {275, 32}, {Box(Field, Border)});
    art.Add(folder + "normal.png", {160, 28}, {Fill(Field)});
    art.Add(folder + "over.png", {160, 28}, {Box(Mix(Field, ControlHover, 0.6), Clear, 2)});
    art.Add(folder + "down.png", {160, 28}, {Box(Field, Accent, 2)});
}

void DescribeSelector(Family& art)
{
    const QString folder = "start-popover/product-selector/";
    // It fills the foot of the pop-over, inside the outline.
    const Shape ground = Box(Control, Clear, kWindowRadius - 1, {0, -4, 0, 0});
    const Shapes leftArrow = {Within(0, 0, 40, kSelectorHeight, {ground}), Chevron(OnLightMuted, Left)};
    art.AddSlices("start-popover/product-selector", 8, 32, kSelectorHeight, {ground});
    art.Add(folder + "left-button.png", {26, kSelectorHeight}, leftArrow);
    art.Add(folder + "right-button.png", {26, kSelectorHeight}, {Mirrored(leftArrow)});
    art.Add(folder + "divider.png", {1, 76}, {Fill(Rule)});
    art.Add(folder + "select.png", {126, 96}, {Box(ControlHover, AccentHover, kWindowRadius)});
    art.Add(folder + "unselected.png", {126, 96}, {});
    art.Add(folder + "device-settings.png", {18, 18}, {Gear(OnLight)});
}

void DescribeChannelGrid(Family& art)
{
    const std::pair<QString, QColor> states[] = {{"normal", Control}, {"hover", ControlHover}, {"down", ControlDown}};
    for (const auto& [state, fill] : states) {
        // The top row draws the line between the two.
        for (const bool top : {true, false}) {
            const QString row = "channel-select/" + state + (top ? "/top-" : "/bottom-");
            const auto slices = [&row](const QString& suffix) -> std::vector<Family::Slice> {
                return {{row + "left" + suffix, 8}, {row + "center" + suffix, 16}, {row + "right" + suffix, 8}};
            };
            const Shape lines = Edge(Border, top ? Top | Bottom : Bottom);
            const Shape lamp = Rect(state == "down" ? Accent : Clear, 6, kGridRowHeight - 5, 20, 2, 1);
            art.AddRow(slices(".png"), kGridRowHeight, {Fill(fill), lines, lamp});

            const Shape end = Box(fill, Border, kControlRadius, top ? QMargins(-4, 0, 0, -4) : QMargins(-4, -4, 0, 0));
            art.AddRow(slices("-clear.png"), kGridRowHeight, {end, Edge(top ? Border : Clear, Bottom)});
        }
    }
    art.AddColumn({{"channel-select/normal/top-divider.png", kGridRowHeight},
                   {"channel-select/normal/bottom-divider.png", kGridRowHeight}},
                  1, {Fill(Border)});
    art.AddRow(
        {{"channel-select/normal/channel-left-cap.png", 7}, {"channel-select/normal/channel-center.png", 80}, {"", 7}},
        2 * kGridRowHeight, {Box(Control, Border)});
    art.Add("channel-select/digital-doodad-select.png", {12, 8}, DigitalDoodad(OnLightMuted));
    art.Add("channel-select/analog-doodad-select.png", {12, 8}, AnalogDoodad(OnLightMuted));
}

void DescribeLeds(Family& art)
{
    // The colours of the light itself, which are no part of the palette.
    const std::pair<QString, QColor> lights[] = {
        {"red", {232, 52, 48}},     {"blue", {48, 96, 232}},    {"green", {60, 200, 96}}, {"orange", {255, 165, 0}},
        {"purple", {140, 48, 168}}, {"white", {255, 255, 255}}, {"pink", {255, 84, 164}}};
    for (const auto& [name, light] : lights) {
        art.Add("leds/" + name + ".png", {14, 12}, {Disc(light, 6, 6, 5.5), Ring(Mix(light, Seam, 0.35), 6, 6, 6)});
    }
    art.Add("leds/clear-background.png", {4, 22}, {});
}

void Describe(Family& art)
{
    DescribeRateAndDuration(art);
    DescribeSelector(art);
    DescribeChannelGrid(art);
    DescribeLeds(art);
}

const Family family("device_setup", Describe);

} // namespace
} // namespace Art
