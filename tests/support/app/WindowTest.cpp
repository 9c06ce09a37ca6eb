#include "support/app/WindowTest.h"

#include "core/session/ServerSession.h"
#include "ui/waveform/label/ChannelStore.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QAbstractButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr int kPatienceMilliseconds = 120'000;

void Require(bool condition, const std::string& failure)
{
    if (!condition)
        throw std::runtime_error(failure);
}

QWidget& FindWidget(const QWidget& parent, const QString& name)
{
    QWidget* widget = parent.findChild<QWidget*>(name);
    Require(widget && widget->isVisible(), name.toStdString() + " is not shown");
    return *widget;
}

} // namespace

bool RunUntil(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, kPatienceMilliseconds);
}

void ClickButton(const QWidget& dialog, const QString& caption)
{
    const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
    const auto found = std::ranges::find(buttons, caption, &QAbstractButton::text);
    ASSERT_NE(found, buttons.end()) << "no button " << caption.toStdString();
    Click(**found, QPoint(8, (*found)->height() / 2));
}

void ChooseInMenu(const QWidget& owner, const QString& button, const QStringList& rows)
{
    Click(*owner.findChild<QWidget*>(button));
    const MenuPopover* menu = FindShownWindow<MenuPopover>();
    ASSERT_NE(menu, nullptr);
    for (const QString& text : rows) {
        const auto all = menu->findChildren<VorskStretchableButton*>();
        const auto row = std::ranges::find(all, text, &VorskStretchableButton::GetText);
        ASSERT_TRUE(row != all.end() && (*row)->isVisible()) << text.toStdString();
        Click(**row);
        Settle();
    }
}

void WhenModalOpens(std::function<void(QWidget& dialog)> action)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, action = std::move(action)] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            poll->stop();
            action(*dialog);
        }
    });
    poll->start(1);
}

WindowTest::WindowTest()
{
    Settings::GetInstance().SetSampleTime(10, 0.001);
    Settings::GetInstance().SetAllowInternetAccess(false);
    // At the top of the screen the window has room to grow.
    Settings::GetInstance().SetWindowGeometry({.mX = 0, .mY = 0, .mWidth = 780, .mHeight = 350});
}

WindowTest::~WindowTest()
{
    mWindow.reset();
    Settle();
}

void WindowTest::CreateWindow()
{
    mWindow = std::make_unique<VorskWindow>(DataFacade::DeviceSearch::DemonstrationOnly, mAddresses);
}

void WindowTest::OpenWindow()
{
    CreateWindow();
    ShowAndActivate(*mWindow);
    Require(RunUntil([this] { return mWindow->GetPrimaryDisplay() != nullptr; }), "no device was reported");
    Settle();
}

void WindowTest::CloseWindow()
{
    Require(mWindow->close(), "the window refused to close");
    mWindow.reset();
    Settle();
    Settings::DeleteInstance();
}

Channel WindowTest::Ch(std::uint32_t channelIndex) const
{
    return Channel(ChannelStore(ShownSession()).GetChannels().front().mDeviceId, channelIndex);
}

const ChannelRow& WindowTest::Row(std::uint32_t channelIndex) const
{
    const ChannelRow* row = Display().GetRows().Find(Ch(channelIndex));
    Require(row != nullptr, "the channel has no row");
    return *row;
}

std::shared_ptr<Session> WindowTest::Capture()
{
    const std::uint32_t replaced = mWindow->GetSessions().GetCaptureTabSessionId();
    TypeKey(Qt::Key_R, Qt::ControlModifier);
    WaitForCaptureToEnd();
    Require(ShownSession() && ShownSession()->GetSessionId() != replaced, "there is no new capture");
    return ShownSession();
}

void WindowTest::WaitForCaptureToEnd()
{
    Require(RunUntil([this] { return !mWindow->IsCollecting(); }), "the capture did not end");
    Settle();
    ShowAndActivate(*mWindow);
}

std::shared_ptr<Session> WindowTest::OpenTab(const HandMadeCapture& capture)
{
    const std::uint32_t id = AddHandMadeCapture(Api(), capture);
    mWindow->OpenInNewTab(std::make_shared<Session>(id, Api().ActiveSession()->GetCaptureSettings()));
    Settle();
    return ShownSession();
}

void WindowTest::Pin()
{
    Click(FindWidget(*Display().GetTabBar(), "PinButton"));
}

void WindowTest::ClickTab(std::uint32_t tabId)
{
    const QWidget& tab =
        FindWidget(*Display().GetTabBar(), tabId == kCaptureTabId ? "CaptureTab" : QString("StandardTab%1").arg(tabId));
    Click(tab, QPoint(20, tab.height() / 2));
}

std::uint32_t WindowTest::AddAnalyzer(const std::string& name, const std::vector<std::uint32_t>& channelIndexes)
{
    return AddAnalyzerOnChannels(Api(), name, Ch(0).mDeviceId, channelIndexes);
}

void WindowTest::SetView(double zoom, std::int64_t pan)
{
    ShownSession()->SetZoom(Brelix::FixedPoint(zoom));
    ShownSession()->SetPan(Brelix::FixedPoint(pan));
    View().DelayedUpdateSlot(true);
}
