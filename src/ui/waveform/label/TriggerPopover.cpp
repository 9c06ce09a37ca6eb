#include "ui/waveform/label/TriggerPopover.h"

#include "art/Palette.h"
#include "foundation/settings/TriggerSettings.h"
#include "ui/waveform/label/PulseWidthField.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>

#include <initializer_list>

namespace {

// The segments for edges are in the order of TriggerType.
enum Condition { High, Low, DontCare };

void AddSegments(SegmentedControl& control, std::initializer_list<const char*> icons)
{
    for (const char* icon : icons)
        control.addItem({})->SetIcon(QStringLiteral("trigger/normal/%1.png").arg(icon));
}

bool IsPulse(TriggerType type)
{
    return type == TriggerType::HighPulse || type == TriggerType::LowPulse;
}

} // namespace

TriggerPopover::TriggerPopover(QWidget* anchor, PinSide pinSide, PinPosition pinPosition,
                               std::shared_ptr<TriggerSettings> triggerSettings, const Channel& channel)
    : Popover(anchor, pinSide, pinPosition), mTriggerSettings(std::move(triggerSettings)), mChannel(channel)
{
    auto* title = new VorskStylableLabel("Trigger Settings");
    title->SetFont("Tahoma", 11);
    title->SetTextColor(Palette::OnLightDisabled);
    auto* choices = new SegmentedControl(this, true);

    ContentLayout()->setSpacing(0);
    ContentLayout()->addWidget(title);
    ContentLayout()->addSpacing(8);
    ContentLayout()->addWidget(choices);

    const Channel triggerChannel = mTriggerSettings->GetTriggerChannel();
    if (triggerChannel == mChannel || triggerChannel == Channel())
        OfferEdges(*choices);
    else
        OfferConditions(*choices);
    connect(choices, &SegmentedControl::currentIndexChanged, this, &TriggerPopover::triggerOptionChangedSlot);

    setMinimumWidth(154);
    adjustSize();
}

TriggerPopover::~TriggerPopover()
{
    OrderPulseWidths();
}

void TriggerPopover::hideEvent(QHideEvent* event)
{
    // First, since the owner puts the settings to use when it hears that the pop-over hides.
    OrderPulseWidths();
    Popover::hideEvent(event);
}

void TriggerPopover::OfferEdges(SegmentedControl& choices)
{
    AddSegments(choices, {"posedge", "negedge", "pospulse", "negpulse"});
    SetContentsMargins(9, 7, 9, 10);
    CreatePulseWidthArea();

    const bool triggers = mTriggerSettings->GetTriggerChannel() == mChannel;
    if (triggers)
        choices.setCurrentIndex(static_cast<int>(mTriggerSettings->mTriggerType));
    mPulseWidthArea->setVisible(triggers && IsPulse(mTriggerSettings->mTriggerType));
}

void TriggerPopover::OfferConditions(SegmentedControl& choices)
{
    AddSegments(choices, {"high", "low", "dont-care"});
    if (mTriggerSettings->GetRequiredHighChannels().contains(mChannel))
        choices.setCurrentIndex(High);
    else
        choices.setCurrentIndex(mTriggerSettings->GetRequiredLowChannels().contains(mChannel) ? Low : DontCare);
}

void TriggerPopover::CreatePulseWidthArea()
{
    mMinimumField = new PulseWidthField("Minimum");
    mMaximumField = new PulseWidthField("Maximum");
    ShowPulseWidths();
    connect(mMinimumField, &PulseWidthField::WidthEdited, this,
            [this](double seconds) { mTriggerSettings->SetMinimumPulseWidth(seconds); });
    connect(mMaximumField, &PulseWidthField::WidthEdited, this,
            [this](double seconds) { mTriggerSettings->SetMaximumPulseWidth(seconds); });

    mPulseWidthArea = new QWidget;
    auto* row = new QHBoxLayout(mPulseWidthArea);
    row->setContentsMargins(0, 8, 0, 0);
    row->setSpacing(6);
    row->addWidget(mMinimumField, 1);
    row->addWidget(mMaximumField, 1);
    ContentLayout()->addWidget(mPulseWidthArea);
}

void TriggerPopover::ShowPulseWidths()
{
    mMinimumField->UpdateTextFromValue(mTriggerSettings->GetMinimumPulseWidth());
    mMaximumField->UpdateTextFromValue(mTriggerSettings->GetMaximumPulseWidth());
}

void TriggerPopover::triggerOptionChangedSlot(int index)
{
    if (mPulseWidthArea)
        ChooseEdge(index);
    else
        ChooseCondition(index);
    emit TriggerChangedSignal();
}

void TriggerPopover::ChooseEdge(int index)
{
    if (index < 0) {
        mTriggerSettings->Reset();
        ShowPulseWidths();
    } else {
        // A channel cannot both trigger and be required at a level, and it can leave the sets only while it does not
        // trigger.
        mTriggerSettings->setTriggerChannel(Channel());
        mTriggerSettings->setUnrequiredChannel(mChannel);
        mTriggerSettings->setTriggerChannel(mChannel);
        mTriggerSettings->setTriggerType(static_cast<TriggerType>(index));
        mPulseWidthArea->setVisible(IsPulse(mTriggerSettings->mTriggerType));
    }
    adjustSize();
}

void TriggerPopover::ChooseCondition(int index)
{
    // A script may have made this the trigger channel since the pop-over opened.
    if (mTriggerSettings->GetTriggerChannel() == mChannel)
        return;
    if (index == High)
        mTriggerSettings->setRequiredHighChannel(mChannel);
    else if (index == Low)
        mTriggerSettings->setRequiredLowChannel(mChannel);
    else
        mTriggerSettings->setUnrequiredChannel(mChannel);
}

void TriggerPopover::OrderPulseWidths()
{
    const double minimum = mTriggerSettings->GetMinimumPulseWidth();
    const double maximum = mTriggerSettings->GetMaximumPulseWidth();
    if (minimum > maximum)
        mTriggerSettings->SetPulseWidth(maximum, minimum);
}
