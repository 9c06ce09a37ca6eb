#pragma once

#include <vorsk/Channel.h>

#include <QRect>

#include <cstdint>

// One point of a comment on the waveform: its text box, or a place that it points at.
struct Anchor {
    Channel mChannel;
    std::int64_t mSample = 0;
    double mVerticalPosition = 0.0; // from the top of the channel's row, as a fraction of its height
    QRect mRect;                    // where it was last drawn, for hit tests
    bool mPlaced = false;
    bool mPlacing = false; // it follows the mouse
};
