#include "generator/Family.h"

#include <QPainter>
#include <QPainterPath>

namespace Art {
namespace {

constexpr int kTabHeight = 26;
constexpr int kEndWidth = 16;
constexpr int kCenterWidth = 16;
constexpr int kPinnedEndWidth = 41;

// A tab hangs from the band above it. The active one is open at the top, so that the two are one surface.
Shape TabOutline(QColor fill, bool open)
{
    return [=](QPainter& painter, QSize canvas) {
        const qreal right = canvas.width();
        const qreal bottom = canvas.height() - 0.5;
        QPainterPath path({0, 0.5});
        path.cubicTo(8, 0.5, 5, bottom, 14, bottom);
        path.lineTo(right - 14, bottom);
        path.cubicTo(right - 5, bottom, right - 8, 0.5, right, 0.5);
        painter.fillPath(path, fill);
        painter.fillRect(QRectF(0, 0, right, 1), open ? fill : Seam);
        painter.strokePath(path, QPen(Seam, 1));
    };
}

void DescribeTabs(Family& art)
{
    const std::pair<QString, QColor> looks[] = {{"active", Raised}, {"inactive", Panel}, {"inactive_over", PanelHover}};
    for (const auto& [look, fill] : looks) {
        for (const QString suffix : {"", "_tab"}) {
            const auto path = [&, look = look](const QString& slice) {
                return "tabs-win/" + look + "/" + slice + suffix + ".png";
            };
            art.AddRow({{path("left"), kEndWidth}, {path("center"), kCenterWidth}, {path("right"), kEndWidth}},
                       kTabHeight, {TabOutline(fill, look == "active")});
        }
    }

    // A rule sets the pin apart from the tab's caption.
    const auto addPinnedEnd = [&](const QString& name, QColor fill, bool open) {
        art.AddRow({{"", kEndWidth}, {"tabs-win/active/" + name, kPinnedEndWidth}}, kTabHeight,
                   {TabOutline(fill, open), Rect(Slider, kEndWidth + 2, 6, 1, 13)});
    };
    addPinnedEnd("right_tab_expander.png", Raised, true);
    addPinnedEnd("right_tab_expander_over.png", PanelHover, false);

    art.AddSlices("tabs-win/tab_bar", 2, 16, 5, {Fill(Raised), Edge(Seam, Left | Top | Right)});
    art.Add("tabs-win/active/grip.png", {6, 10}, {Grip(Slider, 2, 3)});
    art.Add("Icons/tabs/icon.png", {78, 14},
            {Line(Signal, "M1 11 H4 V2 H9 V11 H13 V2 H16"), TextAt(OnDark, "Capture", 12, 25, 11)});
}

void DescribeButtons(Family& art)
{
    art.Add("buttons/tabs/pin3/normal.png", {32, 26},
            {Within(6, 8, 11, 14,
                    {Solid(OnDark, "M2 0 H9 V1 H8 V5 L10 8 V9 H1 V8 L3 5 V1 H2 Z"), Line(OnDark, "M5 9 V12")})});

    art.Add("buttons/tabs/normal.png", {14, 18}, {Chevron(OnDarkMuted, Bottom)});
    art.Add("buttons/tabs/over.png", {14, 18}, {Chevron(OnDarkStrong, Bottom)});

    const std::pair<QString, QColor> states[] = {
        {"normal", OnDarkMuted}, {"over", OnDarkStrong}, {"down", AccentHover}};
    for (const auto& [state, color] : states) {
        art.Add("buttons/tabs/group-left/" + state + ".png", {15, 20}, {Chevron(color, Left)});
        art.Add("buttons/tabs/group-right/" + state + ".png", {15, 20}, {Chevron(color, Right)});
    }
}

void Describe(Family& art)
{
    DescribeTabs(art);
    DescribeButtons(art);
}

const Family family("tabs", Describe);

} // namespace
} // namespace Art
