#pragma once

#include "ui/widgets/Picture.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStaticText>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class QPainter;

// What the bubbles of a row share: their pictures, their font, and the texts that were laid out lately. Shaping a text
// costs many times more than drawing it, and a moving view shows much the same texts from frame to frame.
class BubbleStyle {
public:
    BubbleStyle();

    // The width of the text, or any value from `limit` up if it is that wide.
    int MeasureText(const std::string& text, std::int64_t limit) const;

    // Sets the font and the pen; call it before the two below.
    void Prepare(QPainter& painter) const;
    // `top` is that of the bubble's box, which is a little taller than its body.
    void DrawBody(QPainter& painter, int left, int right, int top) const;
    void DrawText(QPainter& painter, const std::string& text, int x, int top);

    static constexpr int kBoxHeight = 16;

private:
    int Baseline();

    QFont mFont;
    // Nothing is measured until a bubble is: loading a font costs as much as drawing a frame, and a view may have none.
    QFontMetricsF mMetrics;
    std::optional<int> mBaseline;
    Picture mLeftPicture{"protocol_bubble/left.png"};
    Picture mCentrePicture{"protocol_bubble/center.png"};
    Picture mRightPicture{"protocol_bubble/right.png"};
    std::unordered_map<std::string, QStaticText> mLaidOutTexts;
};
