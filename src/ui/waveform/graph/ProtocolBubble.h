#pragma once

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class BubbleStyle;
class QPainter;

// One decoded frame above a waveform: a light body across the frame's span, with the longest of the frame's texts that
// fits. It is not a widget, since a frame of the view may hold a thousand of them.
class ProtocolBubble {
public:
    // A narrower frame gets no bubble.
    static constexpr int GetMinimumWidth() { return 6; }

    // At least one, in any order.
    void SetTextVariants(std::vector<std::string> variants);
    const std::string& GetLongestText() const { return mTextVariants.front(); }

    // The frame's ends may lie far outside the graph's edges, minimumX and maximumX.
    void SetPosition(std::int64_t left, std::int64_t right, int minimumX, int maximumX, int y);
    // The part that lies within the graph.
    const QRect& GetGeometry() const { return mGeometry; }

    struct PlacedText {
        const std::string* mText; // Null when no variant fits.
        std::int64_t mX;
    };
    // The text is centred on the whole frame, not on the part in view.
    PlacedText ChooseText(const BubbleStyle& style) const;

    void Paint(QPainter& painter, BubbleStyle& style) const;

private:
    std::vector<std::string> mTextVariants;
    std::int64_t mLeft = 0;
    std::int64_t mRight = 0;
    QRect mGeometry;
};
