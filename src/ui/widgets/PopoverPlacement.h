#pragma once

#include <QMargins>
#include <QRect>

// The edge of a pop-over that carries the pin. With the pin on top, the pop-over hangs below its anchor.
enum class PinSide : int { Right = 0, Left = 1, Top = 2, Bottom = 3 };

// Where along its edge the pin sits. On a left or right edge, End behaves as Start.
enum class PinPosition : int { End = 0, Start = 1, Middle = 2 };

struct PopoverPlacement {
    QRect geometry;
    PinSide side;
};

// Whether the pop-over stands beside its anchor, rather than above or below it.
constexpr bool IsSideways(PinSide side)
{
    return side == PinSide::Left || side == PinSide::Right;
}

// The room that the pin takes between the window's edge and the body.
QMargins PinMargins(PinSide side);

// Places a pop-over whose body (the window without the pin's room) has that size. When the preferred side does not fit
// on the desktop, the first of Top, Left, Right and Bottom that does is taken, and the pop-over slides along that edge
// to stay in sight. When none fits, the preferred side stands. pinSize is that of the pin pointing left.
PopoverPlacement PlacePopover(const QRect& anchor, QSize bodySize, const QRect& desktop, PinSide preferredSide,
                              PinPosition position, QSize pinSize);
