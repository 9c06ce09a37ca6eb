#pragma once

#include "ui/annotations/list/AnnotationWidget.h"

#include <memory>

class DifferenceLabel;
class TimingMarkerAnnotation;

// The entry of a pair of timing markers. Its row "| A1 - A2 | = difference" has a button that places each marker.
// Collapsed, that row stands in for the name; expanded, it heads the two markers' times.
//
// Its overlays are that of T1 and that of T2, added in this order.
class TimingMarkerAnnotationWidget : public AnnotationWidget {
    Q_OBJECT

public:
    using UpdateSlot = void (TimingMarkerAnnotationWidget::*)(std::int64_t sample, bool placed);

    TimingMarkerAnnotationWidget(const std::shared_ptr<TimingMarkerAnnotation>& markers, double sampleRate);

    void RemoveRecord(Session& session) override;

    void T1UpdatedSlot(std::int64_t sample, bool placed);
    void T2UpdatedSlot(std::int64_t sample, bool placed);

private:
    void JumpToSample() override;
    void TextChanged(const std::string& name) override;
    void ApplyExpandedState() override;

    QWidget* CreateMarkerButton(const std::string& name, void (TimingMarkerAnnotationWidget::*slot)());
    // The marker is unset until it follows the mouse.
    void ShowTimer1();
    void ShowTimer2();
    void UpdateText(const TimingMarkerAnnotation& markers);
    QString FormatTime(double samples) const;

    std::weak_ptr<TimingMarkerAnnotation> mTimingMarker;
    double mSampleRate;
    QWidget* mDifferenceRow;
    DifferenceLabel* mDifferenceLabel;
    VorskStylableLabel* mT1Label;
    VorskStylableLabel* mT2Label;
};
