#pragma once

#include <QRect>

// The bent line from a comment's first point to its text box: two straight pieces and the corner that joins them.
struct CommentConnector {
    // Of the pieces, and the size of the corner.
    static constexpr int kThickness = 3;

    QRect mHorizontal;
    QRect mVertical;
    QPoint mCorner;
    // Where the pieces go from the corner.
    bool mGoesDown;
    bool mGoesRight;
};

// It leaves the point on the side that is nearest to the box's centre, and meets the middle of a side of the box.
CommentConnector RouteCommentConnector(const QRect& point, const QRect& box);
