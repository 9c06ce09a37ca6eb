#pragma once

#include "app/web/FormPoster.h"
#include "app/web/MakerAddresses.h"

#include <QDialog>
#include <QFileInfo>
#include <QStringList>

class QLabel;
class QTextEdit;

// Offers to send the reports of earlier crashes to the maker. What is sent or declined is not offered again; closing
// the dialog leaves the question for the next start.
class ErrorReporter : public QDialog {
    Q_OBJECT

public:
    // Runs the dialog if there is anything to offer.
    static void OfferUnsentReports(QWidget* parent, const MakerAddresses& addresses);

    ErrorReporter(QWidget* parent, QFileInfoList reports, MakerAddresses addresses);

private:
    void DetailLabelSlot();
    void DontSubmitButtonSlot();
    void SubmitButtonSlot();
    void DropLargeReports();
    void UploadNextFile();
    // False if the file cannot be read.
    bool UploadFile(const QFileInfo& report);
    void ReplyFinished(bool accepted);
    void Warn(const QString& title, const QString& text);

    // Those still to be dealt with. During an upload the first is on its way.
    QFileInfoList mReports;
    QStringList mUnreadablePaths;
    MakerAddresses mAddresses;
    FormPoster mPoster;
    QLabel* mDetailLink;
    QTextEdit* mDetailText;
};
