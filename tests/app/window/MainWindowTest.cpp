#include "app/capture_view/StartButton.h"
#include "foundation/Environment.h"
#include "support/app/WindowTest.h"
#include "support/waveform/ViewTest.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/widgets/NoticeStrip.h"
#include "ui/widgets/VorskStylableButton.h"
#include "ui/widgets/VorskTitleBar.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

namespace {

// Counts the presses that reach a control, and keeps them from it, so that none opens, starts or minimises anything.
class PressCounter : public QObject {
public:
    explicit PressCounter(QWidget& control) : QObject(&control) { control.installEventFilter(this); }

    int mPresses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress)
            return false;
        ++mPresses;
        return true;
    }
};

class MainWindowTest : public WindowTest {
protected:
    std::string Title() const { return Window().findChild<VorskTitleBar*>()->GetTitle().toStdString(); }

    void DragFrame(QPoint from, QPoint by)
    {
        const QPoint target = Window().mapToGlobal(from + by);
        PressMouse(Window(), from);
        MoveMouse(Window(), from + by);
        ReleaseMouse(Window(), Window().mapFromGlobal(target));
        Settle();
    }

    // Opens the window with its settings file made a folder, so that no save succeeds, and gives that path once the
    // strip says so.
    std::filesystem::path OpenWindowThatCannotSaveItsSettings()
    {
        const std::filesystem::path file = Environment::Instance().GetSavedDataPath().filesystemPath() / "settings.xml";
        std::filesystem::remove(file);
        std::filesystem::create_directory(file);
        OpenWindow();
        EXPECT_TRUE(RunUntil([&] { return Window().GetNotice().isVisible(); }));
        return file;
    }
};

TEST_F(MainWindowTest, CaptureZoomPinCaptureAgainSwitchBackAndClose)
{
    Settings::GetInstance().SetCaptureDuration({});
    OpenWindow();
    EXPECT_EQ(Title(), "Brelix Vorsk - [Disconnected]");
    const QImage emptyRow = Snapshot(*Row(0).mGraph);

    Click(*Display().GetStartButton()->GetMainPart());
    WaitForCaptureToEnd();
    const std::uint32_t first = ShownSession()->GetSessionId();
    EXPECT_EQ(Title(), "Brelix Vorsk - [Disconnected] - [24 MHz Digital, 1 s]");
    EXPECT_NE(Snapshot(*Row(0).mGraph), emptyRow);

    TypeKey(Qt::Key_Down);
    FinishAnimations(View());
    TypeKey(Qt::Key_Right);
    FinishAnimations(View());
    const Brelix::FixedPoint zoom = View().GetZoom();
    const Brelix::FixedPoint pan = View().GetPan();
    EXPECT_EQ(zoom, Brelix::FixedPoint(150));
    EXPECT_GT(pan.WholePart(), 0);

    Pin();
    EXPECT_EQ(Window().GetSessions().GetCurrentTabId(), first);
    EXPECT_FALSE(Display().GetStartButton()->isEnabled());
    TypeKey(Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(Window().IsCollecting());

    ClickTab(kCaptureTabId);
    EXPECT_EQ(Title(), "Brelix Vorsk - [Disconnected]");
    Settings::GetInstance().SetSampleTime(10, 0.001);
    const std::uint32_t second = Capture()->GetSessionId();
    EXPECT_EQ(Title(), "Brelix Vorsk - [Disconnected] - [24 MHz Digital, 10 ms]");

    ClickTab(first);
    EXPECT_EQ(Api().GetActiveSessionId(), first);
    EXPECT_EQ(View().GetZoom(), zoom);
    EXPECT_EQ(View().GetPan(), pan);

    const std::weak_ptr<Session> closed = ShownSession();
    const std::weak_ptr<ServerSession> closedInCore = Api().ActiveSession();
    Display().findChild<QAction*>("CloseTab")->trigger();
    Settle();
    EXPECT_EQ(ShownSession()->GetSessionId(), second);
    EXPECT_TRUE(closed.expired());
    EXPECT_TRUE(closedInCore.expired());

    CloseWindow();
    EXPECT_EQ(Settings::GetInstance().GetRunCount(), 1u);
}

TEST_F(MainWindowTest, SurvivesKeysAndClosingBeforeTheFirstDeviceReport)
{
    Settings::GetInstance().SetCaptureDeviceId({12345, DeviceType::Vorsk16}); // has no configuration
    {
        VorskWindow window(DataFacade::DeviceSearch::DemonstrationOnly);
        window.GetDataFacade()->disconnect(&window);
        QCoreApplication::removePostedEvents(&window, QEvent::MetaCall);
        ShowAndActivate(window);
        TypeKey(Qt::Key_Escape);
        TypeKey(Qt::Key_R, Qt::ControlModifier);
        EXPECT_FALSE(window.IsCollecting());
        EXPECT_TRUE(window.close());
    }

    OpenWindow();
    EXPECT_EQ(Settings::GetInstance().GetCaptureDeviceId(), Window().GetDataFacade()->GetConnectedDeviceIds().front());
}

TEST_F(MainWindowTest, AnotherDeviceMovesTheCaptureToATabOfItsOwn)
{
    OpenWindow();
    Window().move(0, 200);
    const std::uint32_t captured = Capture()->GetSessionId();

    Window().GetCaptureSetup().ApplyDeviceSettings(Window().GetDataFacade()->GetConnectedDeviceIds().back());
    Window().ActiveDeviceChanged();
    Settle();
    EXPECT_EQ(ShownSession(), nullptr);
    EXPECT_EQ(Display().GetRows().GetCount(), 16);
    EXPECT_TRUE(Window().screen()->availableGeometry().contains(Window().geometry()));
    EXPECT_EQ(Capture()->GetDeviceId().mDeviceType, DeviceType::Vorsk16);

    ClickTab(captured);
    EXPECT_EQ(Display().GetRows().GetCount(), 8);
}

TEST_F(MainWindowTest, ResizesByItsFrameAndComesBackAtTheSamePlace)
{
    Settings::GetInstance().SetWindowGeometry({.mX = 40, .mY = 40, .mWidth = 700, .mHeight = 520});
    OpenWindow();
    ASSERT_EQ(Window().geometry(), QRect(40, 40, 700, 520));

    DragFrame({2, 518}, {-12, 12});
    const QRect resized(30, 40, 710, 530);
    EXPECT_EQ(Window().geometry(), resized);

    QTest::mouseDClick(Window().windowHandle(), Qt::LeftButton, {}, {300, 527});
    EXPECT_EQ(Window().geometry(), QRect(30, 0, 710, Window().screen()->availableGeometry().height()));
    QTest::mouseDClick(Window().windowHandle(), Qt::LeftButton, {}, {300, 2});
    EXPECT_EQ(Window().geometry(), resized);

    Window().showMaximized();
    Settle();
    const QRect maximized = Window().geometry();
    DragFrame({2, 200}, {30, 0});
    EXPECT_EQ(Window().geometry(), maximized);

    CloseWindow();
    OpenWindow();
    EXPECT_TRUE(Window().isMaximized());
    Window().showNormal();
    Settle();
    EXPECT_EQ(Window().geometry(), resized);
}

// The frame's margin is 8 pixels wide, and 9 on the right and at the bottom. Controls reach into it on the left, at the
// top and on the right; the tabs end above it.
TEST_F(MainWindowTest, TheFrameMarginYieldsToTheControlsInItAndResizesBesideThem)
{
    Settings::GetInstance().SetWindowGeometry({.mX = 10, .mY = 40, .mWidth = 760, .mHeight = 700});
    OpenWindow();
    const QRect inside = Window().rect().adjusted(8, 8, -9, -9);
    const auto control = [this](const char* name) -> QWidget& { return *Window().findChild<QWidget*>(name); };
    const auto rectOf = [this](const QWidget& widget) {
        return QRect(widget.mapTo(&Window(), QPoint()), widget.size());
    };
    const QRect start = rectOf(control("Start button"));
    const QRect minimize = rectOf(control("minimize"));
    const QRect add = rectOf(control("AddAnalyzerButton"));
    const struct {
        QWidget& mControl;
        QPoint mPress;
        QPoint mOutward;
    } controls[] = {
        {control("Start button"), {start.left(), start.center().y()}, {-12, 0}},
        {control("minimize"), {minimize.center().x(), 0}, {0, -12}},
        {control("AddAnalyzerButton"), {add.right(), add.center().y()}, {12, 0}},
    };
    const QRect frame = Window().geometry();
    for (const auto& [widget, press, outward] : controls) {
        SCOPED_TRACE(widget.objectName().toStdString() + " at " + std::to_string(press.x()) + ", " +
                     std::to_string(press.y()));
        ASSERT_FALSE(inside.contains(press)) << "the control lies outside the margin";
        const PressCounter counter(widget);
        MoveMouse(Window(), press);
        EXPECT_EQ(Window().cursor().shape(), Qt::ArrowCursor);
        DragFrame(press, outward);
        EXPECT_EQ(counter.mPresses, 1);
        EXPECT_EQ(Window().geometry(), frame);
    }

    // Beside the button, and in the corner over the close button's empty top. The edge follows the mouse.
    const QPoint besideTheButton(Window().width() - 2, add.center().y());
    MoveMouse(Window(), besideTheButton);
    EXPECT_EQ(Window().cursor().shape(), Qt::SizeHorCursor);
    DragFrame(besideTheButton, {12, 0});
    const QRect wider = frame.adjusted(0, 0, 10, 0);
    EXPECT_EQ(Window().geometry(), wider);

    const QPoint corner(Window().width() - 2, 2);
    const PressCounter closeCounter(control("close"));
    MoveMouse(Window(), corner);
    EXPECT_EQ(Window().cursor().shape(), Qt::SizeBDiagCursor);
    DragFrame(corner, {12, -12});
    EXPECT_EQ(closeCounter.mPresses, 0);
    EXPECT_LT(Window().geometry().top(), wider.top());
    EXPECT_GT(Window().geometry().width(), wider.width());
}

// The capture view comes after the first placement, and raises the window's least size.
TEST_F(MainWindowTest, TheCaptureViewNeverPushesTheFirstFrameOffTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    Settings::GetInstance().SetWindowGeometry(
        {.mX = screen.right() - 300, .mY = screen.bottom() - 100, .mWidth = 200, .mHeight = 80});
    OpenWindow();
    const QSize least = Window().minimumSize();
    ASSERT_TRUE(least.width() > 200 && least.height() > 80 && least.width() <= screen.width() &&
                least.height() <= screen.height())
        << least.width() << " x " << least.height();
    EXPECT_EQ(Window().frameGeometry(),
              QRect(screen.bottomRight() - QPoint(least.width(), least.height()) + QPoint(1, 1), least));
}

TEST_F(MainWindowTest, AMoveReachesTheSettingsAtOnceAndTheFileLater)
{
    OpenWindow();
    const auto storedX = [] {
        Settings stored(Environment::Instance().GetSavedDataPath().filePath("settings.xml").toStdString());
        stored.Load();
        return stored.GetWindowGeometry().mX;
    };

    Window().move(17, 0);
    EXPECT_EQ(Settings::GetInstance().GetWindowGeometry().mX, 17);
    EXPECT_EQ(storedX(), 0);
    EXPECT_TRUE(RunUntil([&] { return storedX() == 17; }));
}

// Whoever sits at the window learns that changes will be lost, in a strip that takes nothing from the window.
TEST_F(MainWindowTest, SettingsThatCannotBeSavedAreToldInTheWindowWithoutHoldingItUp)
{
    const std::filesystem::path file = OpenWindowThatCannotSaveItsSettings();
    const NoticeStrip& notice = Window().GetNotice();
    EXPECT_THAT(notice.GetText().toStdString(), testing::HasSubstr('"' + file.string() + "\" (Is a directory)"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Window().isActiveWindow());
    Capture();

    ClickButton(notice, "Close");
    EXPECT_FALSE(notice.isVisible());
    std::filesystem::remove(file);
}

// Nothing will be lost once a save succeeds again, and the strip goes by itself.
TEST_F(MainWindowTest, TheStripAboutUnsavedSettingsGoesOnceASaveSucceeds)
{
    const std::filesystem::path file = OpenWindowThatCannotSaveItsSettings();
    const NoticeStrip& notice = Window().GetNotice();

    std::filesystem::remove(file);
    Window().move(23, 0);
    EXPECT_TRUE(RunUntil([&] { return !notice.isVisible(); }));
    EXPECT_TRUE(std::filesystem::is_regular_file(file));
}

} // namespace
