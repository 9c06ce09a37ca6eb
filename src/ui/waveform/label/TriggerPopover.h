#pragma once

#include "ui/widgets/Popover.h"

#include <vorsk/Channel.h>

#include <memory>

class PulseWidthField;
class SegmentedControl;
class TriggerSettings;

// Sets one channel's part in the trigger, editing the settings in place. While another channel triggers, it offers the
// level that this one must have; otherwise the edges and pulses on which this one can trigger.
class TriggerPopover : public Popover {
    Q_OBJECT

public:
    TriggerPopover(QWidget* anchor, PinSide pinSide, PinPosition pinPosition,
                   std::shared_ptr<TriggerSettings> triggerSettings, const Channel& channel);
    ~TriggerPopover() override;

signals:
    // After every choice, but not after an edit of a pulse width.
    void TriggerChangedSignal();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void OfferEdges(SegmentedControl& choices);
    void OfferConditions(SegmentedControl& choices);
    void CreatePulseWidthArea();
    void ShowPulseWidths();
    void triggerOptionChangedSlot(int index);
    void ChooseEdge(int index);
    void ChooseCondition(int index);
    void OrderPulseWidths();

    std::shared_ptr<TriggerSettings> mTriggerSettings;
    Channel mChannel;
    // These three exist only where edges are offered.
    QWidget* mPulseWidthArea = nullptr;
    PulseWidthField* mMinimumField = nullptr;
    PulseWidthField* mMaximumField = nullptr;
};
