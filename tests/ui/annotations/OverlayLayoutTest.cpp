#include "ui/annotations/overlays/CommentConnector.h"
#include "ui/annotations/readout/ReadOutLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(OverlayLayoutTest, LabelsGoBetweenTheArrowsThenRightThenLeftOfThem)
{
    const struct {
        const char* what;
        int left, middle, right;
        bool edgeToEdge;
        std::vector<int> rightArrows, labels;
    } cases[] = {
        {"a wide range", 100, 0, 500, false, {494}, {210, 260, 320}},
        {"room for one", 100, 0, 172, false, {166}, {111, 177, 237}},
        {"no room at the right", 900, 0, 930, false, {924}, {935, 770, 830}},
        {"a range under 20 pixels", 100, 0, 119, false, {113}, {}},
        {"only its right end in sight", -5000, 0, 206, false, {200}, {10, 60, 120}},
        {"wider than the row", -1, 0, 1001, false, {}, {}},
        {"left of the row", -900, 0, -100, false, {}, {}},
        {"right of the row", 1100, 0, 1500, false, {}, {}},
        {"a cycle", 100, 172, 250, true, {166, 244}, {111, 177, 255}},
        {"a first pulse under 10 pixels", 100, 109, 500, true, {}, {}},
        {"a second pulse of 10 pixels", 100, 500, 510, true, {494}, {210, 260, 320}},
    };
    for (const auto& c : cases) {
        const ReadOutLayout layout = LayOutReadOut({1000, 6, c.left, c.middle, c.right, c.edgeToEdge}, {50, 60, 70});
        EXPECT_EQ(layout.mRightArrows, c.rightArrows) << c.what;
        EXPECT_EQ(layout.mLabels, c.labels) << c.what;
    }

    using Spans = std::vector<ReadOutLayout::Span>;
    EXPECT_EQ(LayOutReadOut({1000, 6, 100, 0, 500, false}, {100}).mLines, (Spans{{106, 250}, {350, 494}}));
    EXPECT_EQ(LayOutReadOut({1000, 6, 100, 300, 500, true}, {}).mLines, (Spans{{106, 294}, {305, 494}}));
    // What fits nowhere is left out, not drawn over the others.
    EXPECT_EQ(LayOutReadOut({200, 6, 70, 0, 130, false}, {60, 60, 60}).mLabels, (std::vector{135, 10}));
}

TEST(OverlayLayoutTest, ACommentsConnectorRunsUnbrokenFromThePointToTheBox)
{
    const QRect point(495, 495, 11, 11);
    for (const QPoint way : {QPoint(120, 300), QPoint(300, 120)}) {
        for (const QPoint sign : {QPoint(1, 1), QPoint(1, -1), QPoint(-1, 1), QPoint(-1, -1)}) {
            const QRect box(435 + sign.x() * way.x(), 465 + sign.y() * way.y(), 130, 70);
            const CommentConnector tie = RouteCommentConnector(point, box);
            const auto touch = [](const QRect& a, const QRect& b) { return a.adjusted(-1, -1, 1, 1).intersects(b); };
            const bool leavesVertically = way.y() > way.x();
            const QRect corner(tie.mCorner, QSize(3, 3));

            EXPECT_TRUE(touch(leavesVertically ? tie.mVertical : tie.mHorizontal, point));
            EXPECT_TRUE(touch(leavesVertically ? tie.mHorizontal : tie.mVertical, box));
            EXPECT_TRUE(touch(tie.mVertical, corner) && touch(tie.mHorizontal, corner));
            EXPECT_EQ(tie.mGoesDown, tie.mVertical.y() > corner.y());
            EXPECT_EQ(tie.mGoesRight, tie.mHorizontal.x() > corner.x());
        }
    }
}

} // namespace
