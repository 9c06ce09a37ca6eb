#include "ui/annotations/overlays/CommentConnector.h"

#include <algorithm>
#include <array>
#include <cmath>

CommentConnector RouteCommentConnector(const QRect& point, const QRect& box)
{
    constexpr int thickness = CommentConnector::kThickness;
    const QPoint half(point.width() / 2, point.height() / 2);
    const QPoint centre = point.topLeft() + half;
    const QPoint boxHalf(box.width() / 2, box.height() / 2);
    const QPoint boxCentre = box.topLeft() + boxHalf;

    const std::array<QPoint, 4> sides = {{{0, half.y()}, {0, -half.y()}, {half.x(), 0}, {-half.x(), 0}}};
    const QPoint side = std::ranges::min(sides, {}, [&](QPoint offset) {
        const QPoint way = boxCentre - centre - offset;
        return std::hypot(way.x(), way.y());
    });

    // The pieces are placed by their top-left pixels, which lie one beside the middle of the line.
    const bool leavesVertically = side.x() == 0;
    QPoint horizontalEnd;
    QPoint verticalEnd;
    if (leavesVertically) {
        verticalEnd = centre + side - QPoint(1, side.y() > 0 ? 1 : 0);
        horizontalEnd = boxCentre + QPoint(centre.x() < boxCentre.x() ? -boxHalf.x() : boxHalf.x(), 0);
    } else {
        horizontalEnd = centre + side - QPoint(0, 1);
        verticalEnd = boxCentre + QPoint(0, centre.y() < boxCentre.y() ? -boxHalf.y() : boxHalf.y());
    }

    const QPoint corner(verticalEnd.x(), horizontalEnd.y());
    const bool goesRight = horizontalEnd.x() > corner.x();
    const bool goesDown = verticalEnd.y() > corner.y();
    const int left = goesRight ? corner.x() + thickness : horizontalEnd.x();
    const int right = goesRight ? horizontalEnd.x() : corner.x();
    const int top = goesDown ? corner.y() + thickness : verticalEnd.y();
    const int bottom = goesDown ? verticalEnd.y() : corner.y();
    return {{left, corner.y(), std::max(0, right - left), thickness},
            {corner.x(), top, thickness, std::max(0, bottom - top)},
            corner,
            goesDown,
            goesRight};
}
