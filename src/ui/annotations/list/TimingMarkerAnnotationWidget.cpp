#include "ui/annotations/list/TimingMarkerAnnotationWidget.h"

#include "core/annotations/TimingMarkerAnnotation.h"
#include "core/session/Session.h"
#include "foundation/NumberFormatting.h"
#include "ui/annotations/AnnotationColors.h"
#include "ui/annotations/list/DifferenceLabel.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskStylableButton.h"

#include <QBoxLayout>

#include <algorithm>

namespace {

constexpr auto kNoTime = "###";
constexpr int kLineHeight = 14;
constexpr int kButtonWidth = 18;

SlicePaths ButtonSlices(const QString& state)
{
    const QString stem = "annotations_stack/timing_marker/" + state;
    return {stem + "_left.png", stem + "_middle.png", stem + "_right.png"};
}

} // namespace

TimingMarkerAnnotationWidget::TimingMarkerAnnotationWidget(const std::shared_ptr<TimingMarkerAnnotation>& markers,
                                                           double sampleRate)
    : AnnotationWidget("annotations_stack/timing_marker_icon.png", markers->GetName()), mTimingMarker(markers),
      mSampleRate(sampleRate), mDifferenceRow(new QWidget(this)), mDifferenceLabel(new DifferenceLabel(this)),
      mT1Label(AddDetailLine(kLineHeight)), mT2Label(AddDetailLine(kLineHeight))
{
    mT1Label->SetTextColor(AnnotationColors::MarkerTime);
    mT2Label->SetTextColor(AnnotationColors::MarkerTime);

    auto* row = new QHBoxLayout(mDifferenceRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(CreateDetailLabel("|"));
    row->addWidget(CreateMarkerButton(markers->GetT1Name(), &TimingMarkerAnnotationWidget::ShowTimer1));
    row->addWidget(CreateDetailLabel("-"));
    row->addWidget(CreateMarkerButton(markers->GetT2Name(), &TimingMarkerAnnotationWidget::ShowTimer2));
    row->addWidget(CreateDetailLabel("|"));
    row->addWidget(CreateDetailLabel("="));
    row->addWidget(mDifferenceLabel, 1);

    UpdateText(*markers);
    SetExpanded(markers->IsExpanded());
}

void TimingMarkerAnnotationWidget::RemoveRecord(Session& session)
{
    session.RemoveTimingMarker(mTimingMarker);
}

void TimingMarkerAnnotationWidget::T1UpdatedSlot(std::int64_t sample, bool placed)
{
    if (const auto markers = mTimingMarker.lock()) {
        if (placed)
            markers->SetT1(sample);
        markers->SetT1Placed(placed);
        UpdateText(*markers);
    }
}

void TimingMarkerAnnotationWidget::T2UpdatedSlot(std::int64_t sample, bool placed)
{
    if (const auto markers = mTimingMarker.lock()) {
        if (placed)
            markers->SetT2(sample);
        markers->SetT2Placed(placed);
        UpdateText(*markers);
    }
}

void TimingMarkerAnnotationWidget::JumpToSample()
{
    const auto markers = mTimingMarker.lock();
    if (markers && markers->IsT1Placed() && markers->IsT2Placed())
        emit Activated(markers->GetT1(), markers->GetT2());
}

void TimingMarkerAnnotationWidget::TextChanged(const std::string& name)
{
    if (const auto markers = mTimingMarker.lock())
        markers->SetName(name);
}

void TimingMarkerAnnotationWidget::ApplyExpandedState()
{
    if (const auto markers = mTimingMarker.lock())
        markers->SetExpanded(IsExpanded());

    mTitleLayout->removeWidget(mDifferenceRow);
    mContentsLayout->removeWidget(mDifferenceRow);
    if (IsExpanded())
        mContentsLayout->insertWidget(0, mDifferenceRow);
    else
        mTitleLayout->insertWidget(mTitleLayout->indexOf(mNameLabel), mDifferenceRow, 1);
    mDifferenceRow->show();
    mNameLabel->setVisible(IsExpanded());
}

QWidget* TimingMarkerAnnotationWidget::CreateMarkerButton(const std::string& name,
                                                          void (TimingMarkerAnnotationWidget::*slot)())
{
    auto* button = new VorskStylableButton(this, ButtonSlices("normal"));
    button->SetHoverImages(ButtonSlices("over"));
    button->SetDownImages(ButtonSlices("down"));
    button->SetFont("Roboto Medium", 12);
    button->SetTextColor(AnnotationColors::MarkerButtonText);
    button->SetLabelText(QString::fromStdString(name));
    button->setFixedWidth(kButtonWidth);
    connect(button, &VorskButton::mouseDown, this, slot);
    return button;
}

void TimingMarkerAnnotationWidget::ShowTimer1()
{
    T1UpdatedSlot(0, false);
    emit StartEditingDecoration(mDecorations.at(0));
}

void TimingMarkerAnnotationWidget::ShowTimer2()
{
    T2UpdatedSlot(0, false);
    emit StartEditingDecoration(mDecorations.at(1));
}

void TimingMarkerAnnotationWidget::UpdateText(const TimingMarkerAnnotation& markers)
{
    const auto describe = [this](const std::string& name, bool placed, std::int64_t sample) -> QString {
        return QString::fromStdString(name) + "   @   " + (placed ? FormatTime(static_cast<double>(sample)) : kNoTime);
    };
    mT1Label->setText(describe(markers.GetT1Name(), markers.IsT1Placed(), markers.GetT1()));
    mT2Label->setText(describe(markers.GetT2Name(), markers.IsT2Placed(), markers.GetT2()));

    // Samples are subtracted, not times, so that no digit is lost late in a long capture.
    const std::uint64_t distance = static_cast<std::uint64_t>(std::max(markers.GetT1(), markers.GetT2())) -
                                   static_cast<std::uint64_t>(std::min(markers.GetT1(), markers.GetT2()));
    const bool bothPlaced = markers.IsT1Placed() && markers.IsT2Placed();
    mDifferenceLabel->SetTime(bothPlaced ? FormatTime(static_cast<double>(distance)) : kNoTime);
}

QString TimingMarkerAnnotationWidget::FormatTime(double samples) const
{
    return QString::fromStdString(GetFormattedNumber(samples / mSampleRate, "s", true, 9));
}
