#include "ui/waveform/label/TriggerPopover.h"

#include "foundation/settings/TriggerSettings.h"
#include "support/widgets/WidgetTest.h"
#include "ui/waveform/label/PulseWidthText.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/VorskComboBox.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QLineEdit>
#include <QSignalSpy>

#include <cmath>

namespace {

constexpr Channel kOwn(1, 3);
constexpr Channel kOther(1, 5);

TEST(PulseWidthText, ShowsFourDigitsInAFittingUnit)
{
    using enum TimeUnit;
    const struct {
        double seconds;
        const char* number;
        TimeUnit unit;
    } cases[] = {
        {0, "0", Seconds},
        {1, "1", Seconds},
        {0.5, "0.5", Seconds},
        {2500, "2500", Seconds},
        {1'234'567, "1235000", Seconds},
        {0.00123456, "1.235", Milliseconds},
        {0.0002, "0.2", Milliseconds},
        {0.000025, "25", Microseconds},
        {41.667e-9, "41.67", Nanoseconds},
        {5e-12, "0.005", Nanoseconds},
        {1e-22, "0.0000000000001", Nanoseconds},
        {1e-300, "1e-291", Nanoseconds},
        {999'999'999'999'999, "1e+15", Seconds},
        {INFINITY, "", Seconds},
    };
    for (const auto& [seconds, number, unit] : cases) {
        EXPECT_EQ(FormatPulseWidth(seconds).mNumber.toStdString(), number);
        EXPECT_EQ(FormatPulseWidth(seconds).mUnit, unit) << seconds;
    }
}

class TriggerPopoverTest : public WidgetTest {
protected:
    void Open()
    {
        mAnchor.setGeometry(50, 200, 20, 20);
        ShowAndActivate(mAnchor);
        mPopover = new TriggerPopover(&mAnchor, PinSide::Left, PinPosition::Middle, mTrigger, kOwn);
        ShowAndActivate(*mPopover);
    }

    void Choose(int index)
    {
        Click(*mPopover->findChildren<VorskStretchableButton*>().at(index));
        Settle();
    }
    int Chosen() { return mPopover->findChild<SegmentedControl*>()->currentIndex(); }
    QLineEdit& Field(int index) { return *mPopover->findChildren<QLineEdit*>().at(index); }

    void Type(int field, const char* text)
    {
        Field(field).setFocus();
        Field(field).selectAll();
        TypeText(text);
    }

    std::shared_ptr<TriggerSettings> mTrigger = std::make_shared<TriggerSettings>();
    QWidget mAnchor;
    TriggerPopover* mPopover = nullptr;
};

TEST_F(TriggerPopoverTest, ChoosingAnEdgeOrPulseMakesThisTheTriggerChannel)
{
    mTrigger->setRequiredHighChannel(kOwn);
    mTrigger->setRequiredLowChannel(kOther);
    Open();
    const QSignalSpy changes(mPopover, &TriggerPopover::TriggerChangedSignal);
    const QSize smallSize = mPopover->size();
    EXPECT_EQ(Chosen(), -1);

    for (const int type : {3, 1, 2, 0}) {
        Choose(type);
        EXPECT_EQ(mTrigger->GetTriggerChannel(), kOwn);
        EXPECT_EQ(mTrigger->mTriggerType, TriggerType{type});
        EXPECT_EQ(Field(0).isVisible(), type >= 2);
        EXPECT_EQ(mPopover->size() == smallSize, type < 2);
    }
    EXPECT_TRUE(mTrigger->GetRequiredHighChannels().empty());
    EXPECT_EQ(mTrigger->GetRequiredLowChannels(), std::set{kOther});

    Choose(0);
    EXPECT_EQ(*mTrigger, TriggerSettings());
    EXPECT_EQ(changes.size(), 5);
}

TEST_F(TriggerPopoverTest, BesideAnotherTriggerChannelItOffersLevels)
{
    mTrigger->setTriggerChannel(kOther);
    Open();
    EXPECT_EQ(Chosen(), 2);

    Choose(0);
    EXPECT_EQ(mTrigger->GetRequiredHighChannels(), std::set{kOwn});
    Choose(1);
    mPopover->close();
    Open();
    EXPECT_EQ(Chosen(), 1);
    EXPECT_TRUE(mTrigger->GetRequiredHighChannels().empty());
    Choose(1);
    EXPECT_TRUE(mTrigger->GetRequiredLowChannels().empty());
    EXPECT_EQ(mTrigger->GetTriggerChannel(), kOther);
}

TEST_F(TriggerPopoverTest, WidthsChangeOnlyByEditingAndAreOrderedBeforeItHides)
{
    mTrigger->setTriggerChannel(kOwn);
    mTrigger->setTriggerType(TriggerType::LowPulse);
    mTrigger->SetPulseWidth(0.000025, 0.00123456);
    Open();
    EXPECT_EQ(Chosen(), 3);
    EXPECT_EQ(Field(1).text(), "1.235");
    EXPECT_EQ(mTrigger->GetMaximumPulseWidth(), 0.00123456);

    Type(0, "-2,e0.5");
    EXPECT_DOUBLE_EQ(mTrigger->GetMinimumPulseWidth(), 20.5e-6);
    auto* unit = mPopover->findChildren<VorskComboBox*>().at(0);
    unit->setCurrentIndex(1);
    emit unit->activated(1);
    Field(0).clear();
    EXPECT_DOUBLE_EQ(mTrigger->GetMinimumPulseWidth(), 20.5e-3);

    TriggerSettings whenHidden;
    QObject::connect(mPopover, &Popover::aboutToHide, [&] { whenHidden = *mTrigger; });
    mPopover->close();
    EXPECT_EQ(whenHidden.GetMinimumPulseWidth(), 0.00123456);
    EXPECT_DOUBLE_EQ(whenHidden.GetMaximumPulseWidth(), 20.5e-3);
}

TEST_F(TriggerPopoverTest, ClearingTheTriggerAlsoResetsTheWidthsShown)
{
    Open();
    Choose(2);
    Type(1, "7");
    Choose(2);
    EXPECT_EQ(Field(1).text(), "1");
}

} // namespace
