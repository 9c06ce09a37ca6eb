#include "generator/Family.h"

namespace Art {
namespace {

constexpr int kMenuRowHeight = 20;

void DescribeFrame(Family& art)
{
    const Shape body = Box(Paper, Border, kWindowRadius);
    const int corner = kWindowRadius + 1;
    art.AddRow({{"Popover/upper_left.png", corner}, {"Popover/upper_right.png", corner}}, corner,
               {Within(0, 0, 2 * corner, 2 * corner, {body})});
    art.AddRow({{"Popover/lower_left.png", corner}, {"Popover/lower_right.png", corner}}, corner,
               {Within(0, -corner, 2 * corner, 2 * corner, {body})});
    art.Add("Popover/fill.png", {32, 32}, {Fill(Paper)});
    art.Add("Popover/border.png", {1, 1}, {Fill(Border)});
    // Its last column lies over the body's outline and opens it.
    art.Add("Popover/pin.png", {7, 14},
            {Solid(Border, "M7 0 H6 L0 6 V8 L6 14 H7 Z"), Solid(Paper, "M7 0.6 L1 6.6 V7.4 L7 13.4 Z")});
}

void Describe(Family& art)
{
    DescribeFrame(art);

    art.AddSlices("menu_action", 4, 16, kMenuRowHeight, {Box(Accent, Clear)});
    art.Add("menu_action/clear.png", {8, kMenuRowHeight}, {});
    art.Add("menu_action/break.png", {1, 1}, {Fill(Rule)});
    art.Add("menu_action/check.png", {14, 12}, {Check(Accent)});
    art.Add("menu_action/not_check.png", {14, 12}, {});
}

const Family family("popovers", Describe);

} // namespace
} // namespace Art
