#include "app/window/VorskWindow.h"

#include "acquisition/storage/DllSafeConditionImplementation.h"
#include "app/capture_view/PrimaryDisplay.h"
#include "app/capture_view/StartButton.h"
#include "core/ApiServer.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/DeviceConfiguration.h"
#include "foundation/settings/Settings.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/widgets/FontConfiguration.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableButton.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>

namespace {
constexpr std::chrono::seconds kFirstSettingsSaveDelay{1};
} // namespace

void VorskWindow::BeginConnect(DataFacade::DeviceSearch search)
{
    // Both come from the "USB Connection" thread.
    connect(mDataFacade.get(), &DataFacade::ConnectedDevicesChanged, this, &VorskWindow::AttachedDevicesChangedSlot,
            Qt::QueuedConnection);
    connect(mDataFacade.get(), &DataFacade::DeviceMessageSignal, this, &VorskWindow::DeviceMessageSlot,
            Qt::QueuedConnection);
    mDataFacade->BeginConnect(search);
}

void VorskWindow::AttachedDevicesChangedSlot()
{
    // The "USB Connection" thread leaves the devices as they are until then.
    const QScopeGuard handShake([this] { mDevicesChangedCondition->Notify(); });

    CheckConnectedDevices();
    if (mPrimaryDisplay) {
        mDataFacade->SaveDeviceConfigurations();
    } else {
        // Writing the file would hold up the first frame; nothing is lost by waiting, and closing writes it anyway.
        mDataFacade->StoreDeviceConfigurations();
        QTimer::singleShot(kFirstSettingsSaveDelay, this, [] { Settings::GetInstance().Save(); });
    }

    if (!mPrimaryDisplay) {
        VORSK_LOG("First device connected. Creating Primary Display.");
        mCaptureSetup.ApplyDeviceSettings(IsCaptureDeviceConnected() ? Settings::GetInstance().GetCaptureDeviceId()
                                                                     : mDataFacade->GetConnectedDeviceIds().front());
        CreatePrimaryDisplay();
        ActiveDeviceChanged();
        // Shown once its rows are in, so that it is polished and laid out once.
        mPrimaryDisplay->show();
        HandleCommandLine();
        return;
    }

    mPrimaryDisplay->GetTabBar()->HideMenusSlot();
    if (!IsCaptureDeviceConnected()) {
        if (mIsCollecting) {
            VORSK_LOG("Device Removed while mIsCollecting == true. sending disconnected signal to progress dialog.");
            emit DeviceDisconnectedSignal();
        } else {
            VORSK_LOG("Active device removed normally");
            SwitchToFirstDevice();
        }
    }
    emit DevicesChangedSiganl();
}

void VorskWindow::DeviceMessageSlot(const QString& message)
{
    // A device that comes and goes must neither pile up event loops nor have a script's commands refused.
    ShowPlainNotice(this, QMessageBox::Warning, "", message);
}

void VorskWindow::ActiveDeviceChanged()
{
    if (const std::uint32_t sessionId = mSessions.GetCaptureTabSessionId()) {
        VORSK_LOG("Device change has triggered moving capture tab session %u to new tab.", sessionId);
        MoveCaptureToOwnTab();
    } else if (mSessions.IsCaptureTabShown()) {
        VORSK_LOG("device change has triggered sprucing up the empty capture tab.");
    }

    mPrimaryDisplay->SetStartButtonText(IsRealDeviceActive() ? "Start" : "Start Simulation");
    if (mSessions.IsCaptureTabShown())
        ShowCurrentSession();
    UpdateTabControls();
}

void VorskWindow::CheckConnectedDevices() const
{
    const std::vector<DeviceId> connected = mDataFacade->GetConnectedDeviceIds();
    const auto isFake = [this](const DeviceId& id) { return mDataFacade->GetDeviceConfigurationById(id)->IsFake(); };
    VORSK_CHECK(!connected.empty(), "connected_devices is zero");
    VORSK_CHECK(std::ranges::all_of(connected, isFake) || std::ranges::none_of(connected, isFake),
                "we have both real and fake devices");
}

bool VorskWindow::IsCaptureDeviceConnected() const
{
    const std::vector<DeviceId> connected = mDataFacade->GetConnectedDeviceIds();
    return std::ranges::find(connected, Settings::GetInstance().GetCaptureDeviceId()) != connected.end();
}

// The id in the settings file can be any number: only a connected device is sure to have a configuration.
bool VorskWindow::IsRealDeviceActive() const
{
    return IsCaptureDeviceConnected() &&
           !mDataFacade->GetDeviceConfigurationById(Settings::GetInstance().GetCaptureDeviceId())->IsFake();
}

void VorskWindow::SwitchToFirstDevice()
{
    const DeviceId first = mDataFacade->GetConnectedDeviceIds().front();
    VORSK_LOG("switching to the first device in the list, id: %llu", static_cast<unsigned long long>(first.mDeviceId));
    // An analyzer whose form is still open must not be copied into the next capture's set-up.
    mPrimaryDisplay->escSlot();
    mCaptureSetup.ApplyDeviceSettings(first);
    ActiveDeviceChanged();
}

void VorskWindow::CreatePrimaryDisplay()
{
    // The display measures its first text as it is made.
    FinishInstallingFonts();
    mPrimaryDisplay = std::make_unique<PrimaryDisplay>(this, mApi.get());
    mContentLayout->addWidget(mPrimaryDisplay.get(), 1);

    connect(mPrimaryDisplay->GetStartButton()->GetMainPart(), &VorskButton::mouseDown, this, &VorskWindow::startSlot);
    connect(mPrimaryDisplay.get(), &PrimaryDisplay::closePopoverSignal, this, &VorskWindow::CloseOptionsSlot);
    connect(mPrimaryDisplay->GetStartButton()->GetSettingsPart(), &VorskButton::mouseDown, this,
            &VorskWindow::settingsSlot);
    ConnectTabBar();
}

void VorskWindow::HandleCommandLine()
{
    if (QCoreApplication::arguments().contains("-crashnow"))
        VORSK_FATAL("Crash testing called from the command line");
    OpenCommandLineFile();
}
