#include "ui/dialogs/capture/ProgressDialog.h"

#include "art/Palette.h"
#include "core/ApiInterface.h"
#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/dialogs/capture/CaptureFailureDialog.h"
#include "ui/dialogs/capture/OutOfMemoryDialog.h"
#include "ui/dialogs/capture/ProgressStatistics.h"
#include "ui/dialogs/capture/SampleRateErrorDialog.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/VorskProgressBar.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>

#include <algorithm>

namespace {
constexpr int kRefreshMilliseconds = 66;
constexpr int kProgressSteps = 1000;
} // namespace

ProgressDialog::ProgressDialog(bool hasAnalog, bool hasDigital)
    : VorskDialog(true), mProgressBar(new VorskProgressBar(this)),
      mStatusLabel(new VorskStylableLabel("Waiting for trigger...", this)),
      mStatistics(new ProgressStatistics(hasAnalog, hasDigital, this)), mDetailLink(new VorskStylableLabel(this)),
      mButton(new StylablePushButton("Cancel", this))
{
    SetTitle("Vorsk");
    mProgressBar->setRange(0, 0);
    mProgressBar->setTextVisible(false);
    mProgressBar->setMinimumWidth(150);
    mStatusLabel->SetTextColor(Palette::OnLight);
    mDetailLink->setTextFormat(Qt::RichText);

    CreateLayout();
    SetWidth(300);
    SetDetailShown(Settings::GetInstance().GetProgressShowMoreDetail());

    connect(mButton, &QPushButton::clicked, this, &ProgressDialog::clickedSlot);
    connect(mDetailLink, &QLabel::linkActivated, this, &ProgressDialog::detailLabelSlot);
    connect(&mRefreshTimer, &QTimer::timeout, this, &ProgressDialog::Refresh);
}

void ProgressDialog::Start(ApiInterface* api)
{
    mApiInterface = api;
    mRunning = true;
    mRefreshTimer.start(kRefreshMilliseconds);
}

void ProgressDialog::Abort()
{
    if (!mRunning)
        return;
    if (mErrorDialog) {
        mErrorDialog->disconnect(this);
        mErrorDialog->reject();
    }
    mApiInterface->CancelCapture();
    Complete(false);
}

void ProgressDialog::deviceDisconnectedSlot()
{
    VORSK_LOG("Device Disconnected slot called!");
    Abort();
}

void ProgressDialog::reject()
{
    clickedSlot();
}

void ProgressDialog::CreateLayout()
{
    auto* row = new QHBoxLayout;
    row->addSpacing(10);
    row->addWidget(mDetailLink);
    row->addStretch(1);
    row->addWidget(mButton);
    row->addSpacing(10);

    auto* layout = new QVBoxLayout(ContentWidget());
    layout->setContentsMargins(0, 7, 0, 10);
    layout->setSpacing(4);
    layout->addSpacing(7);
    layout->addWidget(mProgressBar, 0, Qt::AlignHCenter);
    layout->addSpacing(2);
    layout->addWidget(mStatusLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(7);
    layout->addWidget(mStatistics);
    layout->addSpacing(7);
    layout->addLayout(row);
}

void ProgressDialog::SetDetailShown(bool shown)
{
    mStatistics->setVisible(shown);
    mDetailLink->setText(shown ? "<a href='detail'>Less Detail</a>" : "<a href='detail'>More Detail</a>");
}

void ProgressDialog::detailLabelSlot()
{
    const bool shown = mStatistics->isHidden();
    SetDetailShown(shown);
    Settings::GetInstance().SetProgressShowMoreDetail(shown);
}

void ProgressDialog::clickedSlot()
{
    VORSK_LOG("Cancel button pressed.");

    // The capture may have triggered, ended or broken off since the last refresh.
    if (mRefreshTimer.isActive())
        Refresh();
    if (!mRefreshTimer.isActive())
        return;

    if (mTriggered)
        mApiInterface->StopCapture();
    else
        Abort();
}

void ProgressDialog::Refresh()
{
    const CaptureProgress progress = mApiInterface->GetCaptureProgress();
    if (progress.mHasError) {
        VORSK_LOG("Error condition detected!");
        OnError(progress);
        return;
    }

    if (progress.mTriggered && !mTriggered)
        OnTriggered();
    if (mTriggered)
        mProgressBar->setValue(static_cast<int>(std::min(progress.mProgress, 1.0) * kProgressSteps));
    mStatistics->Update(progress);

    if (progress.IsComplete())
        Complete(true);
}

void ProgressDialog::OnTriggered()
{
    mTriggered = true;
    mProgressBar->setRange(0, kProgressSteps);
    mStatusLabel->setText("Sampling...");
    mButton->setText("Stop");
}

// The question runs without an event loop of its own, so a device removal meanwhile can close both dialogs safely.
void ProgressDialog::OnError(const CaptureProgress& progress)
{
    mRefreshTimer.stop();
    const bool triggered = progress.mTriggered;
    // Only a device that could not keep up is helped by a lower rate.
    const bool rateWasTheCause = !progress.mOutOfMemory && progress.mErrorReason.empty();
    if (progress.mOutOfMemory) {
        VORSK_LOG("The capture ran out of memory.");
        mErrorDialog = new OutOfMemoryDialog(this, triggered ? std::optional(progress.mSecondsKept) : std::nullopt);
    } else if (!rateWasTheCause)
        mErrorDialog = new CaptureFailureDialog(this, triggered, QString::fromStdString(progress.mErrorReason));
    else
        mErrorDialog = new SampleRateErrorDialog(this, triggered);
    connect(mErrorDialog, &QDialog::finished, this, [this, triggered, rateWasTheCause](int result) {
        Complete(triggered && result == QDialog::Accepted);
        if (rateWasTheCause)
            emit LowerSampleRateSignal();
    });
    mErrorDialog->setModal(true);
    mErrorDialog->show();
}

void ProgressDialog::Complete(bool success)
{
    mRunning = false;
    mRefreshTimer.stop();
    emit CollectionCompeteSignal(success);
    done(success ? Accepted : Rejected);
}
