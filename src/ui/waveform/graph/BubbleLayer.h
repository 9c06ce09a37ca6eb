#pragma once

#include "ui/waveform/graph/BubbleStyle.h"
#include "ui/waveform/graph/ProtocolBubble.h"

#include <cstdint>
#include <vector>

class ApiInterface;
class Channel;
class QPainter;
class ViewState;

// The decoded frames that the analyzers show along the top of one row.
class BubbleLayer {
public:
    void RefreshBubbles(ApiInterface& api, const ViewState& view, const Channel& channel, int width);
    void Paint(QPainter& painter);

    // The topmost bubble at that point of the row, or null.
    const ProtocolBubble* BubbleAt(QPoint point) const;

private:
    void AddBubbles(ApiInterface& api, const ViewState& view, const Channel& channel, std::uint32_t analyzer,
                    int width);

    BubbleStyle mStyle;
    std::vector<ProtocolBubble> mBubbles;
};
