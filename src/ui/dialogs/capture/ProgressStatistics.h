#pragma once

#include <QWidget>

class QLabel;
struct CaptureProgress;

// The lines of figures in the capture progress dialog.
class ProgressStatistics : public QWidget {
    Q_OBJECT

public:
    ProgressStatistics(bool hasAnalog, bool hasDigital, QWidget* parent);

    void Update(const CaptureProgress& progress);

private:
    QLabel* AddLine();

    QLabel* mDigitalLine;
    QLabel* mAnalogLine;
    QLabel* mBacklogLine;
    QLabel* mTriggerBacklogLine;
    QLabel* mMemoryLine;
};
