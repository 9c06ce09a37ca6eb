#pragma once

#include "ui/dialogs/VorskDialog.h"

#include <QTimer>

class ApiInterface;
struct CaptureProgress;
class ProgressStatistics;
class QProgressBar;
class QPushButton;
class VorskStylableLabel;

// Follows the running capture, and is the only thing that ends it. Its button, Escape and its close button all cancel
// the capture before the trigger and stop it, keeping the data, after the trigger.
class ProgressDialog : public VorskDialog {
    Q_OBJECT

public:
    ProgressDialog(bool hasAnalog, bool hasDigital);

    // Begins to poll the active capture.
    void Start(ApiInterface* api);

    // Ends the capture as failed at once, whatever state it is in.
    void Abort();

    void deviceDisconnectedSlot();
    void reject() override;

signals:
    // Exactly once, just before the dialog closes.
    void CollectionCompeteSignal(bool success);
    // Follows the end of a capture that broke off because the device could not keep up.
    void LowerSampleRateSignal();

private:
    void CreateLayout();
    void SetDetailShown(bool shown);
    void detailLabelSlot();
    void clickedSlot();
    void Refresh();
    void OnTriggered();
    void OnError(const CaptureProgress& progress);
    void Complete(bool success);

    QProgressBar* mProgressBar;
    VorskStylableLabel* mStatusLabel;
    ProgressStatistics* mStatistics;
    VorskStylableLabel* mDetailLink;
    QPushButton* mButton;
    QDialog* mErrorDialog = nullptr;

    ApiInterface* mApiInterface = nullptr;
    QTimer mRefreshTimer;
    bool mTriggered = false;
    // From Start until the end has been reported.
    bool mRunning = false;
};
