#include "ui/dialogs/capture/NeedHigherSampleRateDialog.h"

#include "foundation/NumberFormatting.h"
#include "ui/widgets/PlainText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

NeedHigherSampleRateDialog::NeedHigherSampleRateDialog(QWidget* parent, const std::string& analyzerName,
                                                       std::uint32_t sampleRateHz, bool rateIsOffered)
    : NoticeDialog(parent)
{
    setWindowTitle("Notification");
    setMinimumWidth(400);

    const QString need =
        QString("The %1 analyzer needs a sample rate of at least %2 to ensure proper analysis.")
            .arg(QString::fromStdString(analyzerName), QString::fromStdString(GetFormattedSampleRate(sampleRateHz)));
    auto* message = new QLabel(this);
    if (rateIsOffered) {
        message->setTextFormat(Qt::RichText);
        message->setText("<span style='white-space: pre'>" + need.toHtmlEscaped() +
                         "  <a href='ignore'>ignore</a></span>");
    } else {
        SetPlainText(*message, need + "\nUnfortunately that sample rate is unavailable on this device and will most "
                                      "likely cause undefined behavior.");
    }

    auto* actionButton = new QPushButton(rateIsOffered ? "Increase Sample Rate" : "I Understand", this);
    auto* cancelButton = new QPushButton("Cancel", this);
    connect(actionButton, &QPushButton::clicked, this,
            rateIsOffered ? &NeedHigherSampleRateDialog::okSlot : &NeedHigherSampleRateDialog::ignoreSlot);
    connect(cancelButton, &QPushButton::clicked, this, &NeedHigherSampleRateDialog::cancelSlot);
    connect(message, &QLabel::linkActivated, this, &NeedHigherSampleRateDialog::ignoreSlot);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(actionButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(14);
    layout->addWidget(message, 0, Qt::AlignLeft);
    layout->addSpacing(36);
    layout->addLayout(buttons);
}

void NeedHigherSampleRateDialog::Finish(Answer answer)
{
    mAnswer = answer;
    accept();
}
