#include "generator/Family.h"

namespace Art {
namespace {

constexpr QSize kSignalSize{13, 10};
constexpr int kButtonHeight = 18;

// The signal shapes of the trigger.

Shape RisingEdge(QColor color)
{
    return Centered(kSignalSize, {Line(color, "M1 9 H6 V0 H11"), Solid(color, "M3 7 L6.5 3 L10 7 Z")});
}

Shape FallingEdge(QColor color)
{
    return Flipped({RisingEdge(color)});
}

Shape HighPulse(QColor color)
{
    return Centered(kSignalSize, {Line(color, "M0 9 H3 V0 H9 V9 H12")});
}

Shape LowPulse(QColor color)
{
    return Flipped({HighPulse(color)});
}

Shape HighLevel(QColor color)
{
    return Centered(kSignalSize, {Rect(color, 1, 0, 11, 2), Faded(0.55, {Line(color, "M1 9 H3 M5 9 H7 M9 9 H11")})});
}

Shape LowLevel(QColor color)
{
    return Flipped({HighLevel(color)});
}

Shape AnyLevel(QColor color)
{
    return Centered(kSignalSize, {Line(color, "M1 0 H3 L9 9 H11 M1 9 H3 L9 0 H11")});
}

Shape AddTrigger(QColor color)
{
    return Centered(kSignalSize, {Line(color, "M4 9 H8 V0 H12"), Line(color, "M0 3 H4 M2 1 V5")});
}

void DescribeTriggerChoices(Family& art)
{
    const std::pair<QString, Shape (*)(QColor)> choices[] = {
        {"posedge", RisingEdge}, {"negedge", FallingEdge}, {"pospulse", HighPulse}, {"negpulse", LowPulse},
        {"high", HighLevel},     {"low", LowLevel},        {"dont-care", AnyLevel}};
    for (const auto& [name, glyph] : choices)
        art.Add("trigger/normal/" + name + ".png", kSignalSize, {glyph(OnLight)});
}

// A channel with a part in the trigger is blue, so that the trigger can be read off the labels at a glance.
void DescribeTriggerButtons(Family& art)
{
    constexpr QSize size{23, kButtonHeight};
    const struct {
        QString state;
        QColor idleFill, idleGlyph, activeFill;
    } looks[] = {{"normal", Raised, OnDarkMuted, Accent},
                 {"hover", RaisedHover, OnDarkStrong, AccentHover},
                 {"down", RaisedDown, AccentHover, AccentDown}};
    const std::pair<QString, Shape (*)(QColor)> edges[] = {
        {"pos-edge", RisingEdge}, {"neg-edge", FallingEdge}, {"pos-pulse", HighPulse}, {"neg-pulse", LowPulse}};

    for (const auto& [state, idleFill, idleGlyph, activeFill] : looks) {
        const QString folder = "channel_label/" + state + "/trigger_button/";
        art.Add(folder + "trigger.png", size, {Box(idleFill, Clear), AddTrigger(idleGlyph)});
        art.Add(folder + "dont-care.png", size, {Box(idleFill, Clear), AnyLevel(idleGlyph)});
        art.Add(folder + "high.png", size, {Box(idleFill, activeFill), HighLevel(OnDarkStrong)});
        art.Add(folder + "low.png", size, {Box(idleFill, activeFill), LowLevel(OnDarkStrong)});
        for (const auto& [name, glyph] : edges)
            art.Add(folder + name + ".png", size, {Box(activeFill, Clear), glyph(OnDarkStrong)});
    }
}

void DescribeLabel(Family& art)
{
    const struct {
        QString folder;
        QColor panel, strip, glyph;
    } looks[] = {{"channel_label/normal/", Panel, Well, OnDarkMuted},
                 {"channel_label/hover/", PanelHover, Panel, OnDarkStrong}};
    for (const auto& [folder, panel, strip, glyph] : looks) {
        art.AddColumn({{folder + "top.png", 1}, {folder + "center.png", 8}, {folder + "bottom.png", 1}}, 1,
                      {Fill(panel), Edge(Seam, Bottom)});
        for (const char* piece : {"left", "top", "center", "right"})
            art.Add(folder + "side_bar/" + piece + ".png", {1, 1}, {Fill(strip)});
        art.Add(folder + "side_bar/bottom.png", {1, 1}, {Fill(Seam)});

        art.Add(folder + "settings.png", {18, kButtonHeight}, {Gear(glyph, 12)});
        art.Add(folder + "trigger_button/previous.png", {12, kButtonHeight}, {Triangle(glyph, Left)});
        art.Add(folder + "trigger_button/next.png", {12, kButtonHeight}, {Triangle(glyph, Right)});
    }
    art.Add("channel_label/normal/side_bar/grip_icon.png", {10, 6}, {Grip(RaisedHover, 3, 2)});
}

void DescribeColorBars(Family& art)
{
    const std::pair<QString, QColor> colors[] = {
        {"black", ChannelBlack},   {"brown", ChannelBrown}, {"red", ChannelRed},   {"orange", ChannelOrange},
        {"yellow", ChannelYellow}, {"green", ChannelGreen}, {"blue", ChannelBlue}, {"violet", ChannelViolet}};
    for (const auto& [name, color] : colors) {
        const auto path = [file = "/" + name + ".png"](const char* slice) {
            return QString("channel_label/color_bar/") + slice + QString(file);
        };
        // Without an outline, black would read as a gap.
        const QColor outline = color == ChannelBlack ? RaisedHover : color;
        art.AddColumn({{path("top"), 2}, {path("center"), 8}, {path("bottom"), 2}}, 6,
                      {Fill(Seam), Box(color, outline, 0, {0, 0, 1, 1})});
    }
}

void Describe(Family& art)
{
    DescribeLabel(art);
    DescribeTriggerButtons(art);
    DescribeColorBars(art);
    DescribeTriggerChoices(art);
}

const Family family("channel_labels", Describe);

} // namespace
} // namespace Art
