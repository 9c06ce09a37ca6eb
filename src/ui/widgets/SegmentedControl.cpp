#include "ui/widgets/SegmentedControl.h"

#include "art/Palette.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QBoxLayout>
#include <QPointer>

#include <memory>

namespace {

constexpr QColor kTextColor(86, 86, 86);

SlicePaths SegmentSlices(const QString& state, bool leftCap, bool rightCap)
{
    const QString folder = "segmented-control/" + state;
    return {folder + (leftCap ? "/left-cap.png" : "/left.png"), folder + "/center.png",
            folder + (rightCap ? "/right-cap.png" : "/right.png")};
}

} // namespace

SegmentedControl::SegmentedControl(QWidget* parent, bool deselectable)
    : QWidget(parent), mLayout(new QHBoxLayout(this)), mDeselectable(deselectable)
{
    mLayout->setSpacing(0);
    mLayout->setContentsMargins({});
}

VorskStretchableButton* SegmentedControl::addItem(const QString& text, bool clickable)
{
    VORSK_CHECK(clickable || ChoiceCount() == 0,
                "non-clickable segment control buttons must be placed before real buttons.");

    auto* segment = new VorskStretchableButton(this, SegmentSlices("normal", false, false));
    segment->SetText(text);
    segment->SetFont("Roboto Medium", 12);
    segment->SetTextColor(kTextColor);
    segment->SetHoverTextColor(kTextColor);
    segment->SetDisabledTextColor(Palette::OnLightDisabled);
    segment->SetMargin(text.isEmpty() ? 0 : 8);
    segment->setMaximumHeight(segment->minimumHeight());
    if (clickable)
        connect(segment, &VorskButton::mouseClicked, this, [this, index = ChoiceCount()] { clickedSlot(index); });
    else
        ++mLabelCount;

    const int position = static_cast<int>(mSegments.size());
    mSegments.push_back(segment);
    if (position > 0) {
        mLayout->addWidget(new PixmapWidget("segmented-control/normal/divider.png"));
        SetImages(position - 1);
    }
    mLayout->addWidget(segment, 1);
    SetImages(position);
    return segment;
}

void SegmentedControl::Clear()
{
    // Deferred, because a segment's own click may have led here.
    while (const std::unique_ptr<QLayoutItem> item{mLayout->takeAt(0)}) {
        item->widget()->disconnect(this);
        item->widget()->hide();
        item->widget()->deleteLater();
    }
    mSegments.clear();
    mCurrent = -1;
    mLabelCount = 0;
}

void SegmentedControl::SetFirstItemWidth(int width)
{
    if (!mSegments.empty())
        mSegments.front()->setFixedWidth(width);
}

void SegmentedControl::setCurrentIndex(int index)
{
    mCurrent = index >= 0 && index < ChoiceCount() ? index : -1;
    for (int choice = 0; choice < ChoiceCount(); ++choice)
        mSegments[mLabelCount + choice]->SetSelected(choice == mCurrent);
}

int SegmentedControl::ChoiceCount() const
{
    return static_cast<int>(mSegments.size()) - mLabelCount;
}

void SegmentedControl::SetImages(int position)
{
    const bool first = position == 0;
    const bool last = !first && position + 1 == std::ssize(mSegments);
    const bool clickable = position >= mLabelCount;
    VorskStretchableButton* segment = mSegments[position];
    segment->SetNormalImages(SegmentSlices("normal", first, last));
    segment->SetDisabledImages(SegmentSlices("disabled", first, last));
    segment->SetHoverImages(SegmentSlices(clickable ? "hover" : "normal", first, last));
    segment->SetDownImages(SegmentSlices(clickable ? "down" : "normal", first, last));
    segment->update();
}

void SegmentedControl::clickedSlot(int index)
{
    VORSK_LOG("button %d clicked", mLabelCount + index);
    const int chosen = mDeselectable && index == mCurrent ? -1 : index;
    if (chosen == mCurrent)
        return;
    setCurrentIndex(chosen);

    const QPointer<SegmentedControl> alive(this);
    emit currentIndexChanged(chosen);
    if (alive)
        emit currentIndexChangedWithObject(this, chosen);
}
