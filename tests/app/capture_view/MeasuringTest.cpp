#include "support/app/AnnotationTest.h"

#include "core/measurement/RangeMeter.h"
#include "ui/annotations/overlays/MeasurementDecoration.h"
#include "ui/annotations/readout/ChannelMeasurementWidget.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/widgets/MenuPopover.h"

#include <QMenu>
#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::IsSupersetOf;

class MeasuringTest : public AnnotationTest {
protected:
    QStringList UnderMouse() const
    {
        return Display().findChild<ChannelMeasurementWidget*>("InstantaneousReadOut")->GetShownTexts();
    }

    QStringList OnGraph() const
    {
        return Shown<MeasurementDecoration>().at(0)->findChild<ChannelMeasurementWidget*>()->GetShownTexts();
    }

    void ChooseAt(QPoint point, const QString& text) const
    {
        ClickAt(point, Qt::RightButton);
        auto* menu = FindShownWindow<QMenu>();
        ASSERT_TRUE(menu);
        const auto actions = menu->actions();
        Click(*menu, menu->actionGeometry(*std::ranges::find(actions, text, &QAction::text)).center());
        menu->close();
    }

    std::pair<std::int64_t, std::int64_t> Range() const
    {
        const auto record = mSession->GetMeasurements().at(0).first;
        return {record->GetLeftSample(), record->GetRightSample()};
    }

    void Measure(std::int64_t from, std::int64_t to) const
    {
        Add("Measurement");
        ClickAt(At(from));
        ClickAt(At(to));
    }
};

TEST_F(MeasuringTest, ALongRangeIsMeasuredWhileTheWindowStaysAlive)
{
    // More than the entry and the overlay walk in one call each.
    constexpr std::int64_t kEdges = 3 * RangeMeter::kNewStretchesPerCall * RangeMeter::kStretchEdges;
    mSession = OpenTab({.mSampleCount = kEdges + 2, .mSignals = {PeriodicSignal(1, 1, kEdges)}});
    SetView(kEdges / 500, 0);
    const auto record = mSession->AddMeasurement(&Api());
    record->SetSamples(1, 0, kEdges + 1, mSession->GetChannels().front(), false);
    record->SetExpanded(true);

    Stack().AddMeasurementAnnotation(record);
    const auto* readOut = Display().findChild<MeasurementDecoration*>()->findChild<ChannelMeasurementWidget*>();
    EXPECT_THAT(readOut->GetShownTexts(), ElementsAre("3.146 s", "0.3179 Hz", "..."));
    EXPECT_TRUE(RunUntil([&] { return readOut->GetShownTexts().contains("50 %"); }));
    EXPECT_THAT(Texts(Entry(0)), Contains("Duty Cycle: 50 %"));
}

TEST_F(MeasuringTest, TheCycleUnderTheMouseFollowsTheMouseAndTheView)
{
    MoveTo(At(120));
    EXPECT_THAT(UnderMouse(), ElementsAre("40 μs", "10 kHz", "40 %"));
    MoveTo(At(150));
    EXPECT_THAT(UnderMouse(), ElementsAre("60 μs", "10 kHz", "40 %"));
    SetView(1, 60);
    EXPECT_THAT(UnderMouse(), ElementsAre("40 μs", "10 kHz", "40 %"));

    SetView(5, 0);
    MoveTo(At(170));
    EXPECT_THAT(UnderMouse(), ElementsAre("60 μs")) << "the second pulse is 8 pixels wide";

    SetView(1, 0);
    for (const QPoint noCycle : {At(50), At(600), At(320, 1), Stack().mapTo(&Display(), QPoint(100, 100))}) {
        MoveTo(At(120));
        MoveTo(noCycle);
        EXPECT_THAT(UnderMouse(), IsEmpty());
    }
}

TEST_F(MeasuringTest, TheMenuChoosesWhatIsShownAndWhere)
{
    ChooseAt(At(120), "Frequency");
    MoveTo(At(121));
    EXPECT_THAT(UnderMouse(), ElementsAre("40 μs", "40 %"));
    EXPECT_FALSE(Settings::GetInstance().GetInstantaneousSettings()->mFrequency);

    ChooseAt(At(120), "Show On Annotation Stack");
    PressArrow(Entry(0));
    MoveTo(At(150));
    EXPECT_THAT(UnderMouse(), IsEmpty());
    EXPECT_THAT(Texts(Entry(0)), IsSupersetOf({"Width: 60 μs", "Frequency: ###", "Duty Cycle: 40 %"}));

    OpenTab({.mSampleCount = 1000, .mSignals = {{0, {100, 140, 200}}}});
    EXPECT_THAT(Texts(Entry(0)), Contains("Width: ###")) << "the old cycle means nothing in another capture";

    SetView(1, 0);
    ChooseAt(At(120), "Show On Annotation Stack");
    EXPECT_THAT(Shown<AnnotationWidget>(), IsEmpty());
    ChooseAt(At(120), "Hide Instantaneous Measurement");
    MoveTo(At(121));
    EXPECT_THAT(UnderMouse(), IsEmpty());
}

TEST_F(MeasuringTest, TheFolderListsTheCycleUnderTheMouseAboveTheAnnotations)
{
    Add("Bookmark");
    ChooseAt(At(120), "Show On Annotation Stack");
    MoveTo(At(121));
    ASSERT_EQ(Shown<AnnotationWidget>().size(), 2u);
    EXPECT_TRUE(Texts(Entry(0)).join(' ').startsWith("Instantaneous Measure"))
        << Texts(Entry(0)).join(' ').toStdString();
}

TEST_F(MeasuringTest, OnlyACycleThatIsMeasuredCanBeSaved)
{
    MoveTo(At(120));
    ChooseAt(At(600), "Save as Measurement");
    EXPECT_THAT(mSession->GetMeasurements(), IsEmpty());

    ChooseAt(At(150), "Save as Measurement");
    EXPECT_EQ(Range(), std::pair(140L, 240L));
    EXPECT_THAT(OnGraph(), ElementsAre("60 μs", "10 kHz", "40 %"));
}

TEST_F(MeasuringTest, ARangeIsPlacedOnOneRowAndItsEndsAreTakenUpAgain)
{
    Add("Measurement");
    ClickAt(At(200, 0, -10)); // the ruler
    ClickAt(At(395));
    MoveTo(At(205));
    EXPECT_THAT(OnGraph(), ElementsAre("0.2 ms", "5 kHz", "40 %"));
    EXPECT_THAT(UnderMouse(), IsEmpty());
    ClickAt(At(300, 1));
    ClickAt(At(90));
    MoveTo(At(600));
    EXPECT_EQ(Range(), std::pair(100L, 400L));

    ClickAt(At(398, 0, 5));
    ClickAt(At(600));
    EXPECT_EQ(Range(), std::pair(100L, 600L));

    // Left of the first sample, as when the view is dragged there.
    ClickAt(At(102, 0, 5));
    SetView(1, -200);
    ClickAt(At(-100));
    EXPECT_EQ(Range(), std::pair(0L, 600L));
}

TEST_F(MeasuringTest, BreakingOffDeletesARangeWithoutEndsAndLeavesAnyOtherUsable)
{
    Add("Measurement");
    ClickAt(At(100), Qt::RightButton);
    EXPECT_FALSE(FindShownWindow<QMenu>());
    EXPECT_THAT(mSession->GetMeasurements(), IsEmpty());
    EXPECT_THAT(Shown<AnnotationWidget>(), IsEmpty());

    Add("Measurement");
    ClickAt(At(100));
    ClickAt(At(300), Qt::RightButton);
    ClickAt(At(298, 0, 5));
    ClickAt(At(400));
    EXPECT_EQ(Range(), std::pair(100L, 400L));

    Add("Measurement");
    OpenTab({.mSampleCount = 50, .mSignals = {{}}});
    EXPECT_EQ(mSession->GetMeasurements().size(), 1u);
    EXPECT_THAT(Shown<MeasurementDecoration>(), IsEmpty());
}

TEST_F(MeasuringTest, TheGearSwitchesKindsAndDeletes)
{
    Measure(100, 500);
    PressArrow(Entry(0));
    PressGear(Entry(0));
    Choose("Frequency");
    Choose("Rising Edges");
    EXPECT_THAT(Texts(Entry(0)), ElementsAre("Measurement", "Width: 0.4 ms", "Duty Cycle: 40 %", "Rising Edges: 5 "));
    EXPECT_THAT(OnGraph(), ElementsAre("0.4 ms", "40 %", "5 "));

    Choose("Delete Measurement");
    EXPECT_THAT(mSession->GetMeasurements(), IsEmpty());
    EXPECT_THAT(Display().findChildren<MeasurementDecoration*>(), IsEmpty());
    EXPECT_THAT(Stack().findChildren<MenuPopover*>(), IsEmpty());
}

TEST_F(MeasuringTest, ARangeStaysWithItsRowAndIsNotMeasuredAgainWhenTheViewMoves)
{
    Measure(100, 300);
    // Behind the overlay's back, so that any new measuring would show.
    mSession->GetMeasurements().at(0).first->SetSamples(0, 0, 7, Ch(0), false);
    SetView(0.5, 20);
    EXPECT_THAT(OnGraph(), Contains("0.2 ms"));

    ChannelSettings settings = mSession->GetChannelSettings().at(Ch(0));
    settings.mMinimized = true;
    mSession->SetChannelSettings(Ch(0), settings);
    emit Row(0).mLabel->channelSettingChangedSignal();
    EXPECT_THAT(OnGraph(), IsEmpty());
}

} // namespace
