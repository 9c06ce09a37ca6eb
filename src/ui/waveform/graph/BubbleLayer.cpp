#include "ui/waveform/graph/BubbleLayer.h"

#include "core/ApiInterface.h"
#include "foundation/settings/Settings.h"
#include "ui/waveform/graph/MarkerThinning.h"
#include "ui/waveform/view/ViewState.h"

#include <algorithm>

namespace {

// The box begins above the row; the body lies inside it.
constexpr int kBubbleY = -3;

} // namespace

void BubbleLayer::RefreshBubbles(ApiInterface& api, const ViewState& view, const Channel& channel, int width)
{
    mBubbles.clear();
    for (const auto& [analyzer, name] : api.GetAnalyzers()) {
        if (api.DoAnalyzerBubblesAppearOnChannel(analyzer, channel))
            AddBubbles(api, view, channel, analyzer, width);
    }
}

void BubbleLayer::AddBubbles(ApiInterface& api, const ViewState& view, const Channel& channel, std::uint32_t analyzer,
                             int width)
{
    std::int64_t firstVisible = 0;
    std::int64_t lastVisible = 0;
    view.GetVisibleRange(firstVisible, lastVisible);
    std::uint64_t frame = 0;
    std::uint64_t end = 0;
    if (!api.GetAnalyzerFramesInRange(analyzer, firstVisible, lastVisible, frame, end))
        return;

    const DisplayBase base = api.GetAnalyzerDisplayBase(analyzer, Settings::GetInstance().GetDisplayBase(), nullptr);
    for (int skips = 0; frame < end && skips <= kMaximumSkipsPerAnalyzer; ++frame) {
        std::uint64_t firstSample = 0;
        std::uint64_t lastSample = 0;
        std::vector<std::string> texts =
            api.GetAnalyzerBubbleText(analyzer, frame, channel, base, firstSample, lastSample);
        const std::int64_t left = view.SampleToPixel(static_cast<std::int64_t>(firstSample));
        const std::int64_t right = view.SampleToPixel(static_cast<std::int64_t>(lastSample));

        // A narrow frame counts even without text, or a zoomed-out row could ask the plug-in about millions.
        if (right - left < ProtocolBubble::GetMinimumWidth()) {
            ++skips;
        } else if (!texts.empty()) {
            ProtocolBubble& bubble = mBubbles.emplace_back();
            bubble.SetTextVariants(std::move(texts));
            bubble.SetPosition(left, right, 0, width, kBubbleY);
        }
    }
}

void BubbleLayer::Paint(QPainter& painter)
{
    mStyle.Prepare(painter);
    for (const ProtocolBubble& bubble : mBubbles)
        bubble.Paint(painter, mStyle);
}

const ProtocolBubble* BubbleLayer::BubbleAt(QPoint point) const
{
    const auto found = std::find_if(mBubbles.rbegin(), mBubbles.rend(), [point](const ProtocolBubble& bubble) {
        return bubble.GetGeometry().contains(point);
    });
    return found == mBubbles.rend() ? nullptr : &*found;
}
