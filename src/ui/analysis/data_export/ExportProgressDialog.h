#pragma once

#include "ui/dialogs/VorskDialog.h"

#include <functional>
#include <string>

class QProgressBar;
class QPushButton;

// Follows any export that runs on another thread. Start the export, then call exec(): the dialog is accepted when the
// export has ended, well or badly, and rejected when it was cancelled by the button, by Escape or by being closed.
// After a cancel it stays until the export has ended too, since an export that was putting its file in place may
// still complete: ask the export how it ended.
class ExportProgressDialog : public VorskDialog {
    Q_OBJECT

public:
    // `getProgress` goes from 0 to 1, and is exactly 1 only once the export has ended.
    ExportProgressDialog(std::function<double()> getProgress, std::function<void()> cancel);

    void reject() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    std::function<double()> mGetProgress;
    std::function<void()> mCancel;
    QProgressBar* mProgressBar;
    QPushButton* mCancelButton;
    bool mIsCancelled = false;
};

// Tells the user, in a notice that holds nothing up, why the file was not written.
void ShowExportError(const std::string& path, const std::string& reason);

// Tells the user, in a notice that holds nothing up, that a cancel came too late: the file is written and in its place.
void ShowExportCompletedDespiteCancel(const std::string& path);
