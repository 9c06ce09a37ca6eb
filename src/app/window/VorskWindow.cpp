#include "app/window/VorskWindow.h"

#include "acquisition/storage/DllSafeConditionImplementation.h"
#include "app/automation/AutomationServer.h"
#include "app/capture_view/PrimaryDisplay.h"
#include "app/screenshot/Screenshots.h"
#include "app/web/ErrorReporter.h"
#include "app/web/UpdateCheck.h"
#include "app/window/BottomBar.h"
#include "app/window/FrameResizer.h"
#include "app/window/WindowGeometryKeeper.h"
#include "app/window/WindowTitle.h"
#include "core/ApiServer.h"
#include "core/analyzers/AnalyzerManager.h"
#include "core/analyzers/LeftBehind.h"
#include "foundation/MainWindowHolder.h"
#include "foundation/ThreadStart.h"
#include "foundation/Threads.h"
#include "foundation/settings/Settings.h"
#include "ui/widgets/Look.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/NoticeStrip.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/VorskTitleBar.h"

#include <QCloseEvent>
#include <QPainter>
#include <QShortcut>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {
constexpr int kContentMargin = 2;

void WarnAboutPlugin(const std::string& text)
{
    ShowPlainMessage(MainWindowHolder::GetMainWindow(), QMessageBox::Warning, "Warning", QString::fromStdString(text));
}
} // namespace

VorskWindow::VorskWindow(DataFacade::DeviceSearch search, MakerAddresses addresses)
    : QWidget(nullptr, Qt::FramelessWindowHint),
      mDevicesChangedCondition(std::make_shared<DllSafeConditionImplementation>()),
      mDataFacade(std::make_shared<DataFacade>(mDevicesChangedCondition)),
      mApi(std::make_unique<ApiServer>(mDataFacade)), mCaptureSetup(*mApi, *mDataFacade, mSessions),
      mAutomationServer(std::make_unique<AutomationServer>(*this)), mAddresses(std::move(addresses))
{
    MainWindowHolder::SetMainWindow(this);
    InstallLook(this);
    CreateFrame();
    ListenForUnsavedSettings();
    ListenForLeftBehindDecodes();
    CreateShortcuts();
    CountRun();
    CreateOptionsMenu();

    AnalyzerManager::SetWarningHandler(WarnAboutPlugin);
    mCaptureSetup.LoadCaptureAnalyzersFromSettings();
    BeginConnect(search);

    mUpdateCheck->CheckForUpdates(mAddresses.mVersionCheck);
    ErrorReporter::OfferUnsentReports(this, mAddresses);
    FollowSocketServerSettings();
}

VorskWindow::~VorskWindow()
{
    SetLeftBehindListener({});
    mRunCountSave = {};
    Settings::GetInstance().SetSaveFailureListener({});
    AbortCapture();
    mPrimaryDisplay.reset();
    mDataFacade->EndConnect();
    mDataFacade->SaveDeviceConfigurations();
    MainWindowHolder::SetMainWindow(nullptr);
}

std::string VorskWindow::GetWindowTitle() const
{
    return FormatWindowTitle(IsRealDeviceActive(), mSessions.GetShownSession().get());
}

void VorskWindow::closeEvent(QCloseEvent* event)
{
    CloseDeviceSettings();
    AbortCapture();
    if (mSessions.GetCaptureTabSessionId() != 0)
        mCaptureSetup.CopyAllSettings(0, 0);
    mCaptureSetup.SaveAnalyzersToSettings();
    mDataFacade->SaveDeviceConfigurations();
    event->accept();
}

// A subclass of QWidget has to ask for the style sheet's background itself.
void VorskWindow::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void VorskWindow::CreateFrame()
{
    setObjectName("VorskWindow");
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
    setAcceptDrops(true);

    mTitleBar = new VorskTitleBar(this);
    mContentLayout = new QVBoxLayout;
    mContentLayout->setContentsMargins(0, kContentMargin, 0, kContentMargin);
    // Keeps the bars at the window's edges until the capture view is there.
    mContentLayout->addStretch(0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mTitleBar);
    mNotice = new NoticeStrip(this);
    layout->addWidget(mNotice);
    layout->addLayout(mContentLayout, 1);
    layout->addWidget(new BottomBar(this));

    new WindowGeometryKeeper(*this);
    new FrameResizer(*this);
    UpdateTitle();
}

// The first save that fails may come on any thread, before the window or long after: it is shown from the event loop.
// Nothing waits for the user, so an unattended start goes on. A later save that succeeds says so with an empty text,
// and the strip goes, since nothing will be lost any more.
void VorskWindow::ListenForUnsavedSettings()
{
    Settings::GetInstance().SetSaveFailureListener([this](const std::string& text) {
        QMetaObject::invokeMethod(
            this,
            [this, text = QString::fromStdString(text)] {
                if (text.isEmpty())
                    mNotice->hide();
                else
                    mNotice->Show(text);
            },
            Qt::QueuedConnection);
    });
}

// A decode may be given up on wherever a run ends: at a capture, the close of a tab, a removed analyzer or new
// settings. The notice comes from the event loop, once the operation that gave up on it is over. A window that has been
// closed shows none, since the decode ends with the program.
void VorskWindow::ListenForLeftBehindDecodes()
{
    SetLeftBehindListener([this](const std::string& notice) {
        QMetaObject::invokeMethod(
            this,
            [this, text = QString::fromStdString(notice)] {
                if (isVisible())
                    ShowPlainNotice(this, QMessageBox::Warning, "Analyzer Error", text);
            },
            Qt::QueuedConnection);
    });
}

// The settings take their own locks: a save on the GUI thread meanwhile waits for this one, and then writes whatever
// has changed since.
void VorskWindow::CountRun()
{
    Settings& settings = Settings::GetInstance();
    settings.SetRunCount(settings.GetRunCount() + 1);
    try {
        mRunCountSave = StartThread("SaveRunCount", [&settings] {
            SetThreadName("SaveRunCount");
            settings.Save();
        });
    } catch (const ThreadStartError&) {
        settings.Save();
    }
}

void VorskWindow::CreateShortcuts()
{
    connect(new QShortcut(Qt::CTRL | Qt::Key_R, this), &QShortcut::activated, this, &VorskWindow::startSlot);
    connect(new QShortcut(Qt::Key_Escape, this), &QShortcut::activated, this, &VorskWindow::escKeySlot);
}

void VorskWindow::UpdateTitle()
{
    const QString title = QString::fromStdString(GetWindowTitle());
    mTitleBar->SetTitle(title);
    // For the task bar.
    setWindowTitle(title);
}

void VorskWindow::escKeySlot()
{
    mScreenshots->CancelRegion();
    if (mPrimaryDisplay)
        mPrimaryDisplay->escSlot();
}
