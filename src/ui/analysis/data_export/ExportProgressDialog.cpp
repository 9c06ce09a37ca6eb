#include "ui/analysis/data_export/ExportProgressDialog.h"

#include "foundation/MainWindowHolder.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/Notice.h"
#include "ui/widgets/StylablePushButton.h"

#include <QBoxLayout>
#include <QProgressBar>

#include <utility>

namespace {
constexpr int kRefreshMilliseconds = 66;
constexpr int kProgressSteps = 1000;
} // namespace

ExportProgressDialog::ExportProgressDialog(std::function<double()> getProgress, std::function<void()> cancel)
    : VorskDialog(false), mGetProgress(std::move(getProgress)), mCancel(std::move(cancel)),
      mProgressBar(new QProgressBar(this)), mCancelButton(new StylablePushButton("Cancel", this))
{
    SetTitle("Export Progress");
    mProgressBar->setObjectName("ExportProgressBar");
    mProgressBar->setRange(0, kProgressSteps);
    mProgressBar->setTextVisible(false);
    mProgressBar->setMinimumWidth(300);

    mCancelButton->setObjectName("ExportCancelButton");
    connect(mCancelButton, &QPushButton::clicked, this, &ExportProgressDialog::reject);

    auto* layout = new QVBoxLayout(ContentWidget());
    layout->setContentsMargins(10, 20, 10, 10);
    layout->setSpacing(20);
    layout->addWidget(mProgressBar, 0, Qt::AlignCenter);
    layout->addWidget(mCancelButton, 0, Qt::AlignRight);

    startTimer(kRefreshMilliseconds);
}

void ExportProgressDialog::reject()
{
    if (mIsCancelled)
        return;
    mIsCancelled = true;
    mCancel();
    mCancelButton->setEnabled(false);
    mCancelButton->setText("Cancelling");
    // An export that has ended takes its cancel at once.
    if (mGetProgress() == 1.0)
        VorskDialog::reject();
}

void ExportProgressDialog::timerEvent(QTimerEvent*)
{
    if (isHidden())
        return;
    const double progress = mGetProgress();
    mProgressBar->setValue(static_cast<int>(progress * kProgressSteps));
    if (progress != 1.0)
        return;
    if (mIsCancelled)
        VorskDialog::reject();
    else
        accept();
}

void ShowExportError(const std::string& path, const std::string& reason)
{
    VORSK_LOG("Export to %s failed: %s", path.c_str(), reason.c_str());
    ShowPlainNotice(MainWindowHolder::GetMainWindow(), QMessageBox::Warning, "Export Error",
                    QString::fromStdString("I'm sorry, but the export to " + path + " failed.\n" + reason));
}

void ShowExportCompletedDespiteCancel(const std::string& path)
{
    VORSK_LOG("Export to %s completed before its cancel", path.c_str());
    ShowPlainNotice(MainWindowHolder::GetMainWindow(), QMessageBox::Information, "Export Complete",
                    QString::fromStdString("The export to " + path +
                                           " had already completed when it was cancelled. The file is in its place."));
}
