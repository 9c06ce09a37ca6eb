#include "ui/waveform/graph/ProtocolBubble.h"

#include "foundation/VorskDebug.h"
#include "ui/waveform/graph/BubbleStyle.h"
#include "ui/waveform/view/ViewMath.h"

#include <algorithm>

namespace {

constexpr int kTextMargin = 3;

// A cap that lies so far outside the graph is out of sight.
constexpr int kCapClearance = 8;

} // namespace

void ProtocolBubble::SetTextVariants(std::vector<std::string> variants)
{
    VORSK_CHECK(!variants.empty(), "text_variants contained zero elements");
    mTextVariants = std::move(variants);
    std::ranges::stable_sort(mTextVariants, std::ranges::greater(), &std::string::size);
}

void ProtocolBubble::SetPosition(std::int64_t left, std::int64_t right, int minimumX, int maximumX, int y)
{
    mLeft = left;
    mRight = right;
    const int x = std::max(ClampToScreen(left), minimumX);
    mGeometry = {x, y, std::max(std::min(ClampToScreen(right), maximumX) - x, 0), BubbleStyle::kBoxHeight};
}

ProtocolBubble::PlacedText ProtocolBubble::ChooseText(const BubbleStyle& style) const
{
    const std::int64_t span = mRight - mLeft;
    const std::int64_t room = span - 2 * kTextMargin;
    if (room > 0) {
        for (const std::string& variant : mTextVariants) {
            if (const int width = style.MeasureText(variant, room); width < room)
                return {&variant, mLeft + (span - width) / 2};
        }
    }
    return {nullptr, 0};
}

void ProtocolBubble::Paint(QPainter& painter, BubbleStyle& style) const
{
    if (mGeometry.isEmpty())
        return;
    const int left = std::max(ClampToScreen(mLeft), mGeometry.left() - kCapClearance);
    const int right = std::min(ClampToScreen(mRight), mGeometry.right() + kCapClearance);
    style.DrawBody(painter, left, right, mGeometry.top());

    if (const PlacedText text = ChooseText(style); text.mText && text.mX == ClampToScreen(text.mX))
        style.DrawText(painter, *text.mText, static_cast<int>(text.mX), mGeometry.top());
}
