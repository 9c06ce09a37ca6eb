#pragma once

#include "ui/waveform/graph/MarkerThinning.h"
#include "ui/widgets/Picture.h"

#include <vector>

class ApiInterface;
class Channel;
class QPainter;
class ViewState;

// The symbols that the analyzers put on one row.
class MarkerLayer {
public:
    void RefreshMarkers(ApiInterface& api, const ViewState& view, const Channel& channel);
    void Paint(QPainter& painter, int rowHeight) const;

private:
    void PaintMarker(QPainter& painter, MarkerType type, int x, int y) const;

    std::vector<PlacedMarker> mMarkers;
    Picture mUpArrow{"arrows/pos/black_arrow.png"};
    Picture mDownArrow{"arrows/neg/black_arrow.png"};
    Picture mStart{"analyzer_markers/Start.png"};
    Picture mStop{"analyzer_markers/Stop.png"};
    Picture mOne{"analyzer_markers/One.png"};
    Picture mZero{"analyzer_markers/Zero.png"};
    Picture mDot{"analyzer_markers/Dot.png"};
    Picture mErrorDot{"analyzer_markers/ErrorDot.png"};
    Picture mCross{"analyzer_markers/X.png"};
    Picture mErrorCross{"analyzer_markers/ErrorX.png"};
};
