#include "generator/Family.h"

namespace Art {
namespace {

void DescribeRow(Family& art)
{
    art.AddColumn(
        {{"channel_graph/top.png", 13}, {"channel_graph/background.png", 36}, {"channel_graph/bottom.png", 2}}, 1,
        {Fill(Graph), Edge(Panel, Bottom)});

    // These lie on the lit edge button.
    const Shape arrow = Solid(OnLightStrong, "M0.5 0 L5 3.5 L0.5 7 Z");
    art.Add("arrows/next_right_edge.png", {5, 7}, {arrow});
    art.Add("arrows/next_left_edge.png", {5, 7}, {Mirrored({arrow})});

    // No lighter than the text needs, so as not to outshine the waveform. The dark ends part bubbles that overlap.
    art.AddSlices("protocol_bubble", 2, 1, 10, {Box(Slider, Clear, 2), Box(Rule, Clear, 1, {1, 0, 1, 0})});
}

void DescribeMarkers(Family& art)
{
    const Shape arrow = Solid(OnDarkStrong, "M0 4 L3.5 0 L7 4 Z");
    art.Add("arrows/pos/black_arrow.png", {7, 4}, {arrow});
    art.Add("arrows/neg/black_arrow.png", {7, 4}, {Flipped({arrow})});

    // A picture of even size lies with pixel 6 on the marker's sample.
    art.Add("analyzer_markers/Start.png", {12, 12}, {Disc(Graph, 6.5, 6.5, 5.5), Disc(Signal, 6.5, 6.5, 4.5)});
    art.Add("analyzer_markers/Stop.png", {12, 12}, {Rect(Graph, 2, 2, 9, 9, 2), Rect(Danger, 3, 3, 7, 7, 1)});
    art.Add("analyzer_markers/One.png", {3, 6}, {Line(OnDarkStrong, "M0 1 H1 M1 0 V5 M0 5 H2")});
    art.Add("analyzer_markers/Zero.png", {4, 6}, {Box(Clear, OnDarkStrong, 1.8)});

    const std::pair<QString, QColor> kinds[] = {{"analyzer_markers/", Qt::white}, {"analyzer_markers/Error", Qt::red}};
    for (const auto& [prefix, color] : kinds) {
        art.Add(prefix + "Dot.png", {5, 5}, {Disc(color, 2.5, 2.5, 1.9)});
        art.Add(prefix + "X.png", {7, 7}, {Line(color, "M0 0 L6 6 M0 6 L6 0", 1.3)});
    }
}

void DescribeRuler(Family& art)
{
    art.AddColumn({{"timing_display/top.png", 20}, {"timing_display/bottom.png", 28}}, 1,
                  {Fill(Graph), Edge(Panel, Bottom)});
    art.Add("timing_display/arrow3.png", {1, 8}, {Fill(Slider)});
    art.Add("timing_display/top_arrow.png", {1, 42}, {Fill(SliderHover)});
}

void DescribeScrollBar(Family& art)
{
    constexpr int height = 15;
    const auto path = [](const QString& part, const QString& state) {
        return "scrollbar-horizontal/" + part + "/" + state + ".png";
    };
    const Shape rule = Edge(Seam, Top);

    art.AddRow(
        {{path("tray_left", "normal"), 1}, {path("tray_center", "normal"), 356}, {path("tray_right", "normal"), 1}},
        height, {Fill(Well), rule});

    const std::pair<QString, QColor> arrows[] = {
        {"normal", OnDarkMuted}, {"hover", OnDarkStrong}, {"down", AccentHover}};
    for (const auto& [state, color] : arrows) {
        art.Add(path("button_left", state), {19, height},
                {Fill(Well), rule, Within(0, 1, 19, 14, {Triangle(color, Left)})});
        art.Add(path("button_right", state), {19, height},
                {Fill(Well), rule, Within(0, 1, 19, 14, {Triangle(color, Right)})});
    }

    const struct {
        QString state;
        QColor color;
        int centerWidth, rightWidth;
    } sliders[] = {{"normal", Slider, 1, 8}, {"over", SliderHover, 81, 7}, {"down", AccentHover, 81, 7}};
    for (const auto& [state, color, centerWidth, rightWidth] : sliders) {
        art.AddRow({{path("slider_left", state), 7},
                    {path("slider_center", state), centerWidth},
                    {path("slider_right", state), rightWidth}},
                   height, {Box(color, Clear, 4, {1, 4, 1, 3})});
    }
}

void Describe(Family& art)
{
    DescribeRow(art);
    DescribeMarkers(art);
    DescribeRuler(art);
    DescribeScrollBar(art);
}

const Family family("waveform", Describe);

} // namespace
} // namespace Art
