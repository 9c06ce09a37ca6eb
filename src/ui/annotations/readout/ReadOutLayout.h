#pragma once

#include <vector>

// Everything here is an x in pixels from the left edge of the row.

struct ReadOutGeometry {
    int mRowWidth;
    int mArrowWidth;
    int mLeft;
    int mMiddle; // only with mEdgeToEdge
    int mRight;
    bool mEdgeToEdge;
};

// Where the parts of a measurement's read-out go, in the order in which they are drawn.
struct ReadOutLayout {
    struct Span {
        int mStart;
        int mEnd; // one past
        bool operator==(const Span&) const = default;
    };

    // These hide the bubbles beneath the read-out.
    std::vector<Span> mPatches;
    std::vector<Span> mLines;
    // The left edges of the pictures.
    std::vector<int> mLeftArrows;
    std::vector<int> mRightArrows;
    // Of the first labels, as many as there is room for.
    std::vector<int> mLabels;
};

// Labels go between the arrows if they fit, then right of them, then left of them. Nothing is shown of a pulse too
// narrow for its arrows, or of a measurement that has neither end in the row.
ReadOutLayout LayOutReadOut(const ReadOutGeometry& geometry, const std::vector<int>& labelWidths);
