#include "acquisition/capture/Trigger.h"
#include "app/capture_view/MarqueeBox.h"
#include "support/app/WindowTest.h"
#include "support/waveform/ViewTest.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/ruler/TimingDisplay.h"
#include "ui/waveform/sidebar/Sidebar.h"
#include "ui/waveform/sidebar/SidebarFolder.h"
#include "ui/waveform/tabs/Tab.h"
#include "ui/waveform/view/VorskScrollbar.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QScreen>
#include <QTest>
#include <QWheelEvent>

#include <map>

namespace {

constexpr std::int64_t kPan = 500'000;
constexpr double kZoom = 90;

class CaptureViewTest : public WindowTest {
protected:
    CaptureViewTest()
    {
        OpenWindow();
        OpenTab({.mSampleCount = 1'000'000,
                 .mSignals = {{.mEdges = {100'000, 700'000}}, {.mEdges = {200'000, 800'000, 900'000}}, {}}});
        SetView(kZoom, kPan);
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        TypeKey(key, modifiers);
        FinishAnimations(View());
    }

    void Scroll(const QWidget& widget, QPoint position, int delta)
    {
        const QPoint point = widget.mapTo(&Window(), position);
        QWheelEvent event(point, Window().mapToGlobal(point), {}, {0, delta}, {}, {}, Qt::NoScrollPhase, false);
        // Only an event that comes from outside passes from the row on to the view.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(Window().windowHandle(), &event);
        FinishAnimations(View());
    }

    void ShiftDrag(int fromX, int toX, Qt::KeyboardModifiers atTheEnd)
    {
        QWindow* window = Window().windowHandle();
        const QPoint to = Row(1).mGraph->mapTo(&Window(), QPoint(toX, 10));
        QTest::mousePress(window, Qt::LeftButton, Qt::ShiftModifier,
                          Row(1).mGraph->mapTo(&Window(), QPoint(fromX, 10)));
        QTest::mouseEvent(QTest::MouseMove, window, Qt::NoButton, Qt::ShiftModifier, to);
        EXPECT_EQ(Display().findChild<MarqueeBox*>()->width(), std::abs(toX - fromX));
        QTest::mouseRelease(window, Qt::LeftButton, atTheEnd, to);
        EXPECT_FALSE(Display().findChild<MarqueeBox*>()->isVisible());
        FinishAnimations(View());
    }

    double Zoom() const { return View().GetZoom().ToDouble(); }
    double Pan() const { return View().GetPan().ToDouble(); }
    double SampleAt(int graphX) const { return Pan() + graphX * Zoom(); }
    double Centre() const { return SampleAt(Display().GetGraphWidth() / 2); }
};

TEST_F(CaptureViewTest, TheSideBarHoldsTheAnalyzersTheAnnotationsAndTheSearchFromTheTop)
{
    std::map<int, QString> titlesByY;
    for (const SidebarFolder* folder : Display().findChild<Sidebar*>()->findChildren<SidebarFolder*>()) {
        const auto* title = folder->findChild<SidebarFolderHeader*>()->findChild<VorskStylableLabel*>();
        titlesByY[folder->y()] = title->text();
    }
    QStringList titles;
    for (const auto& [y, title] : titlesByY)
        titles << title;
    EXPECT_EQ(titles, (QStringList{"Analyzers", "Annotations", "Decoded Protocols"}));
}

TEST_F(CaptureViewTest, KeysZoomAboutTheCentreAndPanByPartsOfTheScreen)
{
    const int width = Display().GetGraphWidth();
    const struct {
        Qt::Key mKey;
        Qt::KeyboardModifiers mModifiers;
        double mZoom;
        int mPixels;
    } cases[] = {
        {Qt::Key_Up, {}, 30, 0},
        {Qt::Key_Equal, {}, 30, 0},
        {Qt::Key_Plus, Qt::ControlModifier, 10, 0},
        {Qt::Key_Minus, {}, 270, 0},
        {Qt::Key_Down, Qt::ControlModifier, 810, 0},
        {Qt::Key_0, {}, 1, 0},
        {Qt::Key_Left, {}, kZoom, -(width / 4)},
        {Qt::Key_Right, Qt::ControlModifier, kZoom, width},
    };
    const double centre = Centre();
    for (const auto& [key, modifiers, zoom, pixels] : cases) {
        SCOPED_TRACE(QKeySequence(modifiers | key).toString().toStdString());
        SetView(kZoom, kPan);
        Press(key, modifiers);
        EXPECT_NEAR(Zoom(), zoom, 0.01);
        EXPECT_NEAR(Centre(), centre + pixels * kZoom, 2 * std::max(kZoom, zoom));
    }

    ClickTab(kCaptureTabId);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_0, Qt::Key_Left, Qt::Key_Right, Qt::Key_N, Qt::Key_P})
        TypeKey(key);
    Click(*Row(0).mGraph);
    Scroll(*Row(0).mGraph, {50, 5}, 120);
    EXPECT_FALSE(View().IsAnimating());
}

TEST_F(CaptureViewTest, TheEdgeKeysFollowTheRowLastUsedWhileItIsShown)
{
    Press(Qt::Key_N);
    EXPECT_NEAR(Centre(), 700'000, 2 * kZoom);

    Row(1).mGraph->rightButtonPressedSlot();
    FinishAnimations(View());
    Press(Qt::Key_N);
    EXPECT_NEAR(Centre(), 900'000, 2 * kZoom);

    Row(1).mLabel->hideSlot();
    Press(Qt::Key_P);
    EXPECT_NEAR(Centre(), 700'000, 2 * kZoom);
}

TEST_F(CaptureViewTest, TheTriggerButtonsFollowAnEditedTrigger)
{
    ChannelLabel& label = *Row(1).mLabel;
    ShownSession()->GetTriggerSettings()->setTriggerChannel(Ch(1));
    emit label.channelSettingChangedSignal();

    emit label.NextTriggerClicked();
    FinishAnimations(View());
    EXPECT_NEAR(Centre(), 900'000, 2 * kZoom);
    emit label.PreviousTriggerClicked();
    FinishAnimations(View());
    EXPECT_NEAR(Centre(), 200'000, 2 * kZoom);
}

TEST_F(CaptureViewTest, ADistantTriggerEventIsFoundWhileTheWindowStaysAlive)
{
    // One wide pulse, with more than a slice of narrow ones on either side.
    constexpr std::uint64_t kNarrowEdges = 2 * Trigger::kEdgesPerSlice;
    Signal signal = PeriodicSignal(1, 1, 2 * kNarrowEdges + 2);
    for (std::uint64_t i = kNarrowEdges + 1; i < signal.mEdges.size(); ++i)
        signal.mEdges[i] += 9;
    const auto trigger = OpenTab({.mSampleCount = 2 * kNarrowEdges + 20, .mSignals = {signal}})->GetTriggerSettings();
    trigger->setTriggerChannel(ShownSession()->GetChannels().front());
    trigger->setTriggerType(TriggerType::HighPulse);
    trigger->SetPulseWidth(5e-6, 20e-6);
    ChannelLabel& label = *Row(0).mLabel;
    emit label.channelSettingChangedSignal();
    Settle();

    const std::pair<std::int64_t, void (ChannelLabel::*)()> cases[] = {
        {100, &ChannelLabel::NextTriggerClicked}, {2 * kNarrowEdges - 5'000, &ChannelLabel::PreviousTriggerClicked}};
    for (const auto& [pan, click] : cases) {
        SetView(1, pan);
        (label.*click)();
        EXPECT_FALSE(View().IsAnimating());
        EXPECT_TRUE(RunUntil([&] { return View().IsAnimating() || std::abs(Centre() - kNarrowEdges) < 20; }));
        FinishAnimations(View());
        EXPECT_NEAR(Centre(), kNarrowEdges, 20);
    }
}

TEST_F(CaptureViewTest, TheWheelZoomsAboutThePointerOverRowsOnly)
{
    const double underPointer = SampleAt(100);
    Scroll(*Row(2).mGraph, {100, 5}, 120);
    EXPECT_NEAR(Zoom(), 45, 0.01);
    Scroll(*Row(2).mGraph, {100, 5}, -240);
    EXPECT_NEAR(Zoom(), 135, 0.05);
    EXPECT_NEAR(SampleAt(100), underPointer, 135);

    Scroll(*Display().findChild<TimingDisplay*>(), {100, 5}, 120);
    EXPECT_NEAR(Zoom(), 135, 0.05);
}

TEST_F(CaptureViewTest, DraggingPansAndWithShiftZoomsToTheBox)
{
    PressMouse(*Row(0).mGraph, QPoint(150, 10));
    MoveMouse(*Row(0).mGraph, QPoint(110, 10));
    EXPECT_EQ(Pan(), kPan + 40 * kZoom);
    ReleaseMouse(*Row(0).mGraph, QPoint(110, 10));

    // Showing the tab again ends any fling.
    Window().ShowTab(ShownSession()->GetSessionId());
    Settle();
    SetView(kZoom, kPan);
    ShiftDrag(200, 100, Qt::NoModifier);
    EXPECT_EQ(Zoom(), kZoom);

    const double middle = SampleAt(150);
    ShiftDrag(200, 100, Qt::ShiftModifier);
    EXPECT_NEAR(Zoom() * Display().GetGraphWidth(), 1.2 * 100 * kZoom, 2 * kZoom);
    EXPECT_NEAR(Centre(), middle, kZoom);
}

TEST_F(CaptureViewTest, TheScrollBarPans)
{
    VorskScrollbar& bar = *Display().findChild<VorskScrollbar*>();
    Click(bar, QPoint(60, bar.height() / 2));
    FinishAnimations(View());
    EXPECT_NEAR(Pan(), kPan - Display().GetGraphWidth() / 4 * kZoom, kZoom);

    const QWidget& slider = *bar.findChild<QWidget*>("VorskScrollBarSlider");
    PressMouse(slider);
    MoveMouse(bar, QPoint(1, bar.height() / 2));
    ReleaseMouse(bar, QPoint(1, bar.height() / 2));
    EXPECT_EQ(Pan(), 0);
}

TEST_F(CaptureViewTest, TheWindowFollowsItsRowsAndEachTabRemembersItsHeight)
{
    const std::uint32_t tabId = ShownSession()->GetSessionId();
    Window().resize(Window().width(), Window().height() + 3 * 60 - Display().GetRows().GetGraphAreaRect().height());
    Settle();
    const int height = Window().height();
    ASSERT_EQ(Row(0).mGraph->height(), 60);

    Row(0).mLabel->setScaleSlot(2);
    EXPECT_EQ(Window().height(), height + 60);
    Row(1).mLabel->hideSlot();
    EXPECT_EQ(Window().height(), height);
    EXPECT_EQ(Row(0).mGraph->height(), 120);

    ClickTab(kCaptureTabId);
    EXPECT_GE(Row(7).mGraph->height(), 40);
    ClickTab(tabId);
    EXPECT_EQ(Window().height(), height);

    // A mere reordering must not bring the remembered height back.
    Window().resize(Window().width(), height + 30);
    Row(2).mLabel->moveUpSlot();
    EXPECT_LT(Row(2).mGraph->y(), Row(0).mGraph->y());
    EXPECT_EQ(Window().height(), height + 30);
}

TEST_F(CaptureViewTest, RowsGiveWayRatherThanPushTheTabsOffTheScreen)
{
    const QRect screen = Window().screen()->availableGeometry();
    ASSERT_LT(screen.height(), 3 * 8 * 40);

    for (const int row : {0, 1, 2})
        Row(row).mLabel->setScaleSlot(8);
    Settle();
    EXPECT_LE(Window().height(), screen.height());
    EXPECT_GT(Window().height(), screen.height() - 3 * 8);
}

TEST_F(CaptureViewTest, ATabWithMoreRowsMovesTheWindowUpRatherThanPushTheTabsOffTheScreen)
{
    const std::uint32_t fewRows = ShownSession()->GetSessionId();
    // Sixteen rows need more than the room below the window.
    const std::uint32_t moreRows = OpenTab({.mSampleCount = 1000, .mSignals = std::vector<Signal>(16)})->GetSessionId();
    ClickTab(fewRows);
    const QRect screen = Window().screen()->availableGeometry();
    Window().move(Window().x(), screen.bottom() + 1 - Window().height());
    Settle();
    const int height = Window().height();

    ClickTab(moreRows);
    Settle();
    ASSERT_GT(Window().height(), height);
    ASSERT_LE(Window().height(), screen.height());
    EXPECT_EQ(Window().geometry().bottom(), screen.bottom());
}

TEST_F(CaptureViewTest, RowsThatAreAllHiddenOrAbsurdlyHighAreShown)
{
    ChannelSettingsMap all = ShownSession()->GetChannelSettings();
    for (auto& [channel, settings] : all) {
        settings.mMinimized = true;
        settings.mSizeScale = 1e300;
    }
    ShownSession()->SetAllChannelSettings(all);
    Window().ShowTab(ShownSession()->GetSessionId());
    Settle();

    EXPECT_EQ(Display().GetRows().MeasureShownRows().size(), 3u);
    EXPECT_LT(Window().height(), 600);
    EXPECT_FALSE(ShownSession()->GetChannelSettings().at(Ch(2)).mMinimized);
}

} // namespace
