#include "app/web/ErrorReporter.h"

#include "app/web/ErrorReports.h"
#include "app/web/FormBodies.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/PlainText.h"

#include <QBoxLayout>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

#include <optional>

namespace {

constexpr const char* kMoreDetail = "<a href='detail'>More Detail</a>";
constexpr const char* kLessDetail = "<a href='detail'>Less Detail</a>";
constexpr const char* kUploadErrorTitle = "File Upload Error";

std::optional<QByteArray> ReadContent(const QFileInfo& report)
{
    QFile file(report.absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray content = file.readAll();
    return file.error() == QFile::NoError ? std::optional(content) : std::nullopt;
}

} // namespace

void ErrorReporter::OfferUnsentReports(QWidget* parent, const MakerAddresses& addresses)
{
    if (const QFileInfoList reports = FindUnsentReports(); !reports.isEmpty())
        ErrorReporter(parent, reports, addresses).exec();
}

ErrorReporter::ErrorReporter(QWidget* parent, QFileInfoList reports, MakerAddresses addresses)
    : QDialog(parent), mReports(std::move(reports)), mAddresses(std::move(addresses)),
      mDetailLink(new QLabel(kMoreDetail)), mDetailText(new QTextEdit)
{
    setWindowTitle("Error Reporter");

    auto* question = new QLabel(
        "Uh oh, it looks like Vorsk has previously crashed. Would you like to upload the error report to Brelix?");
    question->setWordWrap(true);
    question->setMinimumWidth(450);
    mDetailLink->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    mDetailText->setReadOnly(true);
    mDetailText->hide();

    auto* dontSubmitButton = new QPushButton("No, Don't Send");
    auto* submitButton = new QPushButton("Yes, Send Error Report");
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(5);
    buttons->addStretch(1);
    buttons->addWidget(dontSubmitButton);
    buttons->addWidget(submitButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(question);
    layout->addWidget(mDetailLink);
    layout->addWidget(mDetailText);
    layout->addLayout(buttons);
    submitButton->setFocus();

    connect(mDetailLink, &QLabel::linkActivated, this, &ErrorReporter::DetailLabelSlot);
    connect(dontSubmitButton, &QPushButton::clicked, this, &ErrorReporter::DontSubmitButtonSlot);
    connect(submitButton, &QPushButton::clicked, this, &ErrorReporter::SubmitButtonSlot);
    connect(&mPoster, &FormPoster::Finished, this, &ErrorReporter::ReplyFinished);
}

void ErrorReporter::DetailLabelSlot()
{
    const bool show = mDetailText->isHidden();
    if (show)
        mDetailText->setPlainText(GetDetailText(mReports));
    mDetailText->setVisible(show);
    mDetailLink->setText(show ? kLessDetail : kMoreDetail);
}

void ErrorReporter::DontSubmitButtonSlot()
{
    for (const QFileInfo& report : mReports)
        SetReportHandled(report);
    reject();
}

void ErrorReporter::SubmitButtonSlot()
{
    // Not the dialog itself: the warnings, as its children, would be disabled with it.
    for (QWidget* control : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        control->setEnabled(false);

    if (mAddresses.mReportUpload.isEmpty()) {
        Warn(kUploadErrorTitle, "This build of Vorsk has no address for error reports, so nothing was sent.\n"
                                "The report is in this folder:\n\n" +
                                    mReports.front().absolutePath());
        accept();
        return;
    }
    DropLargeReports();
    UploadNextFile();
}

void ErrorReporter::DropLargeReports()
{
    const auto dropIfLarge = [](const QFileInfo& report) {
        const bool isLarge = IsTooLargeToSend(report);
        if (isLarge)
            SetReportHandled(report);
        return isLarge;
    };
    if (mReports.removeIf(dropIfLarge) == 0)
        return;
    Warn(kUploadErrorTitle, "I'm sorry, but one or more files are too large to upload here.\n"
                            "If the crash occurs more than once, please contact " +
                                (mAddresses.mSupportEmail.isEmpty() ? "Brelix" : mAddresses.mSupportEmail) + ".");
}

void ErrorReporter::UploadNextFile()
{
    while (!mReports.isEmpty()) {
        if (UploadFile(mReports.front()))
            return;
        mUnreadablePaths += mReports.takeFirst().absoluteFilePath();
    }

    if (!mUnreadablePaths.isEmpty())
        Warn(kUploadErrorTitle, "These files could not be read and were not sent:\n\n" + mUnreadablePaths.join('\n'));
    accept();
}

bool ErrorReporter::UploadFile(const QFileInfo& report)
{
    const std::optional<QByteArray> content = ReadContent(report);
    if (!content)
        return false;
    mPoster.Post(mAddresses.mReportUpload, MakeReportBody(QByteArray::fromStdString(VorskDebug::GetVersionString()),
                                                          QByteArray::fromStdString(VorskDebug::GetSystemDescription()),
                                                          report.fileName().toUtf8(), *content));
    return true;
}

void ErrorReporter::ReplyFinished(bool accepted)
{
    if (!accepted) {
        Warn("", "We weren't able to upload the files for some reason, but we'll try again next time.");
        accept();
        return;
    }
    SetReportHandled(mReports.takeFirst());
    UploadNextFile();
}

void ErrorReporter::Warn(const QString& title, const QString& text)
{
    ShowPlainMessage(this, QMessageBox::Warning, title, text);
}
