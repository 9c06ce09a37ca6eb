#include "ui/dialogs/capture/CaptureErrorDialog.h"

#include "ui/widgets/PlainText.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// A long message wraps at about this many characters, rather than where the dialog's least width would have it.
constexpr int kWrappedMessageCharacters = 60;
} // namespace

CaptureErrorDialog::CaptureErrorDialog(QWidget* parent, bool triggered, const QString& message, const QString& question)
    : NoticeDialog(parent), mMessage(new QLabel(this)), mButtonRow(new QHBoxLayout)
{
    setWindowTitle("Vorsk");
    setMinimumWidth(300);

    auto* acceptButton = new QPushButton(triggered ? "Keep" : "OK", this);
    connect(acceptButton, &QPushButton::clicked, this, &QDialog::accept);
    acceptButton->setFocus();

    mButtonRow->addStretch(1);
    mButtonRow->addWidget(acceptButton);
    if (triggered) {
        auto* discardButton = new QPushButton("Discard", this);
        connect(discardButton, &QPushButton::clicked, this, &QDialog::reject);
        mButtonRow->addWidget(discardButton);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addSpacing(7);
    // The message may carry the system's own words.
    SetPlainText(*mMessage, message);
    layout->addWidget(mMessage, 0, Qt::AlignLeft);
    layout->addSpacing(7);
    auto* questionLabel = new QLabel(this);
    SetPlainText(*questionLabel, question);
    layout->addWidget(questionLabel, 0, Qt::AlignLeft);
    layout->addSpacing(7);
    layout->addLayout(mButtonRow);
}

void CaptureErrorDialog::WrapMessage()
{
    mMessage->setWordWrap(true);
    mMessage->setMinimumWidth(mMessage->fontMetrics().averageCharWidth() * kWrappedMessageCharacters);
}

void CaptureErrorDialog::AddOption(QWidget* option)
{
    mButtonRow->insertWidget(0, option);
}
