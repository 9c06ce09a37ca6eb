#include "ui/widgets/PopoverPlacement.h"

#include <algorithm>

namespace {

constexpr int kPinDepth = 6;
// From the end of a pop-over to the middle of its pin.
constexpr int kPinInset = 22;

QPoint Middle(const QRect& anchor)
{
    return anchor.topLeft() + QPoint(anchor.width() / 2, anchor.height() / 2);
}

QRect ComputeGeometry(const QRect& anchor, QSize bodySize, PinSide side, PinPosition position)
{
    const QSize size = bodySize.grownBy(PinMargins(side));
    const QPoint middle = Middle(anchor);
    if (IsSideways(side)) {
        const int left = side == PinSide::Right ? anchor.left() - size.width() : anchor.right() + 1;
        return {{left, middle.y() - (position == PinPosition::Middle ? size.height() / 2 : kPinInset)}, size};
    }
    const int pinCenter = position == PinPosition::Middle  ? size.width() / 2
                          : position == PinPosition::Start ? kPinInset
                                                           : size.width() - kPinInset;
    const int top = side == PinSide::Top ? anchor.bottom() + 1 : anchor.top() - size.height();
    return {{middle.x() - pinCenter, top}, size};
}

// The pop-over must be on the desktop across its pin's edge, and the pin must be able to reach the anchor along it.
bool PinFits(const QRect& anchor, const QRect& geometry, const QRect& desktop, PinSide side, QSize pinSize)
{
    const QPoint middle = Middle(anchor);
    if (IsSideways(side)) {
        const int reach = pinSize.width() / 2 + kPinInset;
        return geometry.left() >= desktop.left() && geometry.right() <= desktop.right() &&
               middle.y() >= desktop.top() + reach && middle.y() <= desktop.bottom() + 1 - reach;
    }
    const int reach = pinSize.height() / 2 + kPinInset;
    return geometry.top() >= desktop.top() && geometry.bottom() <= desktop.bottom() &&
           middle.x() >= desktop.left() + reach && middle.x() <= desktop.right() + 1 - reach;
}

// Of a pop-over that is bigger than the desktop, the top left stays in sight.
QRect SlidInside(const QRect& geometry, const QRect& desktop)
{
    const int left = std::max(desktop.left(), std::min(geometry.left(), desktop.right() + 1 - geometry.width()));
    const int top = std::max(desktop.top(), std::min(geometry.top(), desktop.bottom() + 1 - geometry.height()));
    return {{left, top}, geometry.size()};
}

} // namespace

QMargins PinMargins(PinSide side)
{
    const auto depth = [side](PinSide edge) { return side == edge ? kPinDepth : 0; };
    return {depth(PinSide::Left), depth(PinSide::Top), depth(PinSide::Right), depth(PinSide::Bottom)};
}

PopoverPlacement PlacePopover(const QRect& anchor, QSize bodySize, const QRect& desktop, PinSide preferredSide,
                              PinPosition position, QSize pinSize)
{
    for (const PinSide side : {preferredSide, PinSide::Top, PinSide::Left, PinSide::Right, PinSide::Bottom}) {
        const QRect geometry = ComputeGeometry(anchor, bodySize, side, position);
        if (PinFits(anchor, geometry, desktop, side, pinSize))
            return {SlidInside(geometry, desktop), side};
    }
    return {ComputeGeometry(anchor, bodySize, preferredSide, position), preferredSide};
}
