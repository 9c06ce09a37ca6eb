#include "ui/waveform/graph/MarkerLayer.h"

#include "core/ApiInterface.h"
#include "ui/waveform/view/ViewState.h"

#include <QPainter>

void MarkerLayer::RefreshMarkers(ApiInterface& api, const ViewState& view, const Channel& channel)
{
    mMarkers.clear();
    std::int64_t firstSample = 0;
    std::int64_t lastSample = 0;
    view.GetVisibleRange(firstSample, lastSample);

    for (const auto& entry : api.GetAnalyzers()) {
        const std::uint32_t analyzer = entry.first;
        std::uint64_t first = 0;
        std::uint64_t end = 0;
        if (!api.DoAnalyzerMarkersAppearOnChannel(analyzer, channel) ||
            !api.GetAnalyzerMarkersInRange(analyzer, channel, firstSample, lastSample, first, end))
            continue;

        const auto place = [&](std::uint64_t index) {
            MarkerType type{};
            std::uint64_t sample = 0;
            api.GetAnalyzerMarker(analyzer, channel, index, type, sample);
            return PlacedMarker{view.SampleToPixel(static_cast<std::int64_t>(sample)), type};
        };
        ThinMarkers(first, end, api.GetNumAnalyzerMarkers(analyzer, channel), place, mMarkers);
    }
}

void MarkerLayer::Paint(QPainter& painter, int rowHeight) const
{
    for (const PlacedMarker& marker : mMarkers)
        PaintMarker(painter, marker.mType, ClampToScreen(marker.mX), rowHeight / 2 + 7);
}

void MarkerLayer::PaintMarker(QPainter& painter, MarkerType type, int x, int y) const
{
    // Dots and crosses are pictures too: a row can hold hundreds, and smoothing each one anew is slow.
    const auto draw = [&](const Picture& picture) {
        picture.Draw(painter, x - picture.Width() / 2, y - picture.Height() / 2);
    };
    const QRect square(x - 1, y - 1, 4, 4);

    // A plug-in may send a type that is not listed; it is not drawn.
    switch (type) {
    case MarkerType::Dot:
        return draw(mDot);
    case MarkerType::ErrorDot:
        return draw(mErrorDot);
    case MarkerType::Square:
        return painter.fillRect(square, Qt::white);
    case MarkerType::ErrorSquare:
        return painter.fillRect(square, Qt::red);
    case MarkerType::UpArrow:
        return draw(mUpArrow);
    case MarkerType::DownArrow:
        return draw(mDownArrow);
    case MarkerType::X:
        return draw(mCross);
    case MarkerType::ErrorX:
        return draw(mErrorCross);
    case MarkerType::Start:
        return draw(mStart);
    case MarkerType::Stop:
        return draw(mStop);
    case MarkerType::One:
        return draw(mOne);
    case MarkerType::Zero:
        return draw(mZero);
    }
}
