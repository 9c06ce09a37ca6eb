#include "ui/annotations/readout/ReadOutLayout.h"

#include <algorithm>
#include <cstddef>

namespace {

constexpr int kNarrowestPulse = 10;
constexpr int kNarrowestLabelledRange = 20;
constexpr int kGap = 5;

using Span = ReadOutLayout::Span;

enum class Alignment { Left, Centre, Right };

class Builder {
public:
    Builder(int rowWidth, const std::vector<int>& labelWidths) : mRowWidth(rowWidth), mLabelWidths(labelWidths) {}

    void AddPatch(Span span) { AddVisiblePart(mLayout.mPatches, span); }
    void AddLine(Span span) { AddVisiblePart(mLayout.mLines, span); }

    // Places as many of the remaining labels as fit into the visible part of the slot, and returns what they cover.
    Span FillSlot(Span slot, Alignment alignment)
    {
        slot = Clip(slot);
        int room = slot.mEnd - slot.mStart;
        std::size_t end = mLayout.mLabels.size();
        for (; end < mLabelWidths.size() && mLabelWidths[end] <= room; ++end)
            room -= mLabelWidths[end];

        const int start = slot.mStart + (alignment == Alignment::Left    ? 0
                                         : alignment == Alignment::Right ? room
                                                                         : room / 2);
        int x = start;
        for (std::size_t label = mLayout.mLabels.size(); label < end; x += mLabelWidths[label++])
            mLayout.mLabels.push_back(x);
        AddPatch({start, x});
        return {start, x};
    }

    // The same, with a line through the rest of the slot.
    void FillLinedSlot(Span slot, Alignment alignment)
    {
        const Span labels = FillSlot(slot, alignment);
        AddPatch(slot);
        if (labels.mStart == labels.mEnd) {
            AddLine(slot);
        } else {
            AddLine({slot.mStart, labels.mStart});
            AddLine({labels.mEnd, slot.mEnd});
        }
    }

    ReadOutLayout mLayout;

private:
    Span Clip(Span span) const { return {std::max(span.mStart, 0), std::min(span.mEnd, mRowWidth)}; }

    void AddVisiblePart(std::vector<Span>& spans, Span span) const
    {
        span = Clip(span);
        if (span.mStart < span.mEnd)
            spans.push_back(span);
    }

    int mRowWidth;
    const std::vector<int>& mLabelWidths;
};

} // namespace

ReadOutLayout LayOutReadOut(const ReadOutGeometry& geometry, const std::vector<int>& labelWidths)
{
    const auto& [rowWidth, arrow, left, middle, right, edgeToEdge] = geometry;
    const bool outOfSight = right < 0 || left > rowWidth || (left < 0 && right > rowWidth);
    if (outOfSight || (edgeToEdge && middle - left < kNarrowestPulse))
        return {};

    Builder builder(rowWidth, labelWidths);
    const auto addRightArrow = [&, arrow = arrow](int x) {
        builder.AddPatch({x - arrow, x + kGap});
        builder.mLayout.mRightArrows.push_back(x - arrow);
    };
    const int firstEnd = edgeToEdge ? middle : right;
    builder.AddPatch({left - kGap, left + arrow});
    builder.mLayout.mLeftArrows.push_back(left);
    addRightArrow(firstEnd);
    if (!edgeToEdge && right - left < kNarrowestLabelledRange)
        return builder.mLayout;

    builder.FillLinedSlot({left + arrow, firstEnd - arrow}, Alignment::Centre);
    if (edgeToEdge && right - middle > kNarrowestPulse) {
        addRightArrow(right);
        builder.FillLinedSlot({middle + kGap, right - arrow}, Alignment::Left);
    }
    builder.FillSlot({right + kGap, rowWidth}, Alignment::Left);
    builder.FillSlot({0, left}, Alignment::Right);
    return builder.mLayout;
}
