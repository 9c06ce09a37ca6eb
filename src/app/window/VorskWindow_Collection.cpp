#include "app/window/VorskWindow.h"

#include "app/capture_view/PrimaryDisplay.h"
#include "app/window/CloseRequestRelay.h"
#include "core/ApiServer.h"
#include "core/session/Session.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/DeviceSettings.h"
#include "foundation/settings/Settings.h"
#include "ui/dialogs/capture/NeedHigherSampleRateDialog.h"
#include "ui/dialogs/capture/ProgressDialog.h"
#include "ui/waveform/view/ViewState.h"
#include "ui/widgets/Notice.h"

#include <QScopedValueRollback>

#include <optional>

namespace {
std::optional<SampleRateOption> FindLowestSufficientRate(const DeviceSettings& device, std::uint32_t requiredHz)
{
    std::optional<SampleRateOption> best;
    for (const SampleRateOption& option : device.GetDigitalOnlyPerforamnceOptions()) {
        const std::uint32_t rate = option.DigitalSampleRateHz();
        if (rate >= requiredHz && (!best || rate < best->DigitalSampleRateHz()))
            best = option;
    }
    return best;
}

// A slow USB link carries too many channels at no rate at all.
bool RequireRateOnOffer(QWidget* window, const DataFacade& devices)
{
    const DeviceId deviceId = Settings::GetInstance().GetCaptureDeviceId();
    if (!devices.GetDeviceSettings(deviceId)->GetDigitalOnlyPerforamnceOptions().empty())
        return true;
    ShowPlainNotice(window, QMessageBox::Warning, "No Sample Rate",
                    "This USB port is too slow to record the enabled channels at any sample rate. "
                    "Switch some channels off, or connect the device to a faster port.");
    return false;
}
} // namespace

bool VorskWindow::startSlot()
{
    VORSK_LOG("Start Button clicked.");
    CloseDeviceSettings();
    if (mIsStarting || !CanStartCapture())
        return false;

    if (!RequireRateOnOffer(this, *mDataFacade))
        return false;

    const QScopedValueRollback starting(mIsStarting, true);
    // The analyzers that the next capture gets are those of the one that it replaces.
    mCaptureSetup.CopyAnalyzers(0, 0);
    if (!ConfirmSampleRate())
        return false;

    DiscardPreviousCapture();
    const std::shared_ptr<Session> session = mCaptureSetup.CreateCaptureSession();
    mIsCollecting = true;
    ShowProgressDialog(*session);
    return true;
}

// The device can be gone before its report has arrived.
bool VorskWindow::CanStartCapture() const
{
    return mPrimaryDisplay && !mIsCollecting && mSessions.IsCaptureTabShown() && IsCaptureDeviceConnected();
}

// Asks the user what to do if an analyzer needs a higher rate. False means that no capture is to start.
bool VorskWindow::ConfirmSampleRate()
{
    Settings& settings = Settings::GetInstance();
    std::string analyzerName;
    const std::uint32_t requiredHz = mApi->GetRequiredSampleRate(analyzerName, settings.GetCaptureActiveChannels());
    if (settings.GetCaptureDigitalSampleRateHz() >= requiredHz)
        return true;

    const DeviceId deviceId = settings.GetCaptureDeviceId();
    const std::optional<SampleRateOption> offer =
        FindLowestSufficientRate(*mDataFacade->GetDeviceSettings(deviceId), requiredHz);
    NeedHigherSampleRateDialog notice(this, analyzerName, offer ? offer->DigitalSampleRateHz() : requiredHz,
                                      offer.has_value());
    notice.exec();

    // While the notice was open the device may have left, or have been set up differently.
    using Answer = NeedHigherSampleRateDialog::Answer;
    if (notice.GetAnswer() == Answer::Cancel || !CanStartCapture() || settings.GetCaptureDeviceId() != deviceId ||
        !RequireRateOnOffer(this, *mDataFacade))
        return false;
    if (notice.GetAnswer() == Answer::IncreaseRate) {
        const std::optional<SampleRateOption> rate =
            FindLowestSufficientRate(*mDataFacade->GetDeviceSettings(deviceId), requiredHz);
        if (!rate)
            return false;
        mCaptureSetup.SetSampleRate(*rate);
    }
    return true;
}

// The capture that is replaced hands its set-up and its view on to the next one.
void VorskWindow::DiscardPreviousCapture()
{
    Settings& settings = Settings::GetInstance();
    const std::uint32_t sessionId = mSessions.GetCaptureTabSessionId();
    if (sessionId == 0) {
        settings.SetPreviousViewZoom({});
        settings.SetPreviousViewOffset({});
        return;
    }

    mCaptureSetup.CopyAllSettings(sessionId, 0);
    const ViewState& view = *mPrimaryDisplay->GetViewState();
    settings.SetPreviousViewZoom(view.GetZoom());
    settings.SetPreviousViewOffset(view.GetPan() -
                                   Brelix::FixedPoint(mPrimaryDisplay->GetMetaData().GetTriggerSample()));

    VORSK_LOG("capture started over exisitng capture %u. setting up capture tab first..", sessionId);
    mPrimaryDisplay->KeepHeightForEmptyTab();
    mSessions.SetCaptureTabSessionId(0);
    ShowCurrentSession();
    DeleteSession(sessionId);
    UpdateTabControls();
}

void VorskWindow::ShowProgressDialog(const Session& session)
{
    const CaptureSettings capture = session.GetCaptureSettings();
    mProgressDialog = new ProgressDialog(capture.mAnalogSampleRateHz != 0, capture.mDigitalSampleRateHz != 0);
    connect(mProgressDialog, &ProgressDialog::CollectionCompeteSignal, this, &VorskWindow::CollectionCompeteSlot);
    connect(mProgressDialog, &ProgressDialog::LowerSampleRateSignal, this, &VorskWindow::LowerSampleRateSlot);
    connect(this, &VorskWindow::DeviceDisconnectedSignal, mProgressDialog, &ProgressDialog::deviceDisconnectedSlot);

    // A wait for a trigger can be endless, and must not keep the task bar from closing the program.
    new CloseRequestRelay(*this, *mProgressDialog);
    mProgressDialog->setModal(true);
    mProgressDialog->setAttribute(Qt::WA_DeleteOnClose);
    mProgressDialog->Start(mApi.get());
    mProgressDialog->show();
}

void VorskWindow::AbortCapture()
{
    if (mIsCollecting)
        mProgressDialog->Abort();
}

void VorskWindow::CollectionCompeteSlot(bool success)
{
    VORSK_CHECK(mIsCollecting, "IsCollecting should have been true");
    mIsCollecting = false;

    const std::uint32_t sessionId = mSessions.GetCaptureTabSessionId();
    if (success) {
        VORSK_LOG("Successfull collection complete with id: %u", sessionId);
        ShowCurrentSession();
    } else {
        VORSK_LOG("Collection complete with false, with session id: %u", sessionId);
        mApi->SetActiveSession(0);
        DeleteSession(sessionId);
        if (!IsCaptureDeviceConnected()) {
            VORSK_LOG("Collection ended due to device disconnect");
            SwitchToFirstDevice();
        }
    }
    UpdateTabControls();
    emit CaptureEndedSignal(success);
}

void VorskWindow::LowerSampleRateSlot()
{
    if (Settings::GetInstance().GetLowerSampleRateOnError())
        VORSK_LOG("Feature Missing.");
}
